#pragma once
// A component that follows the room networking service: the lobby, the race managers and the
// free-ride managers. It reaches the Device's room service and networked objects (none on a
// Device whose set-up gave it no network), calls operations on every device's copy of its
// object, and hears the room's notifications from ListenToRoom until it ends.

#include <string_view>

#include "platform/Component.h"
#include "platform/Value.h"
#include "platform/rooms/RoomListener.h"

namespace chicane {

class NetworkObjects;
class RoomService;

class RoomComponent : public Component, protected RoomListener {
 public:
  ~RoomComponent() override;

 protected:
  [[nodiscard]] RoomService* roomService() const;
  [[nodiscard]] NetworkObjects* network() const;

  // Calls `method` through this object's networked identity on every device of the room,
  // this one at once; false when the object has no identity or the call was not sent.
  bool SendToAll(std::string_view method, const Values& args = {});

  // Starts the notifications, when the Device has a room service; they stop when the
  // component ends.
  void ListenToRoom();

 private:
  RoomService* listenedTo_ = nullptr;
};

}  // namespace chicane
