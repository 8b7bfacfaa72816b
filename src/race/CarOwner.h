#pragma once
// The player who drives a car: the creator of its networked object while that player is in
// the room; for a bot, the master client, whichever player that is now. Outside a room the
// device is the whole room and every car is its own. A player's car whose creator has left
// has no owner.
//
// The answer points into the room service's own player table: read it at once, as it lasts
// only until the service runs again.

#include <string>

#include "platform/rooms/RoomPlayer.h"

namespace chicane {

class GameObject;
class NetworkView;
class Runtime;

class CarOwner {
 public:
  // nullptr: the car has no owner.
  [[nodiscard]] static const RoomPlayer* Of(const GameObject& car);
  // The same for a car whose networked object (nullptr: none) and kind the caller keeps.
  [[nodiscard]] static const RoomPlayer* Of(Runtime& runtime, const NetworkView* view, bool bot);
  // The nickname this device sends as the sender of its calls; empty without a room service.
  [[nodiscard]] static std::string LocalNickName(const GameObject& anyObject);
};

}  // namespace chicane
