#pragma once
// The networked identity of a scene object: its view id, its owner, the remote calls through
// it and its state stream. Scene objects carry a fixed id below 1000 from the scene file;
// objects created through the room get theirs from their creator's range.
//
// A remote call reaches every component of the object that declared the operation remote
// (Component::HandleRemote), with the call's arguments; the sender's actor number is
// readable during the call. A call that no component declares is dropped, and one from a
// sender that the declaration does not allow is refused, each with a log line naming the
// operation and the sender.

#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Value.h"
#include "platform/rooms/TargetGroup.h"
#include "platform/rooms/ViewCreation.h"

namespace chicane {

class NetworkObjects;

class NetworkView : public Component {
 public:
  std::int32_t viewId = 0;

  static void Fields(auto& f) { f.Field("viewId", &NetworkView::viewId); }

  // True when this device owns the object, or when no room service runs it (offline).
  [[nodiscard]] bool IsMine() const;
  [[nodiscard]] std::int32_t OwnerActor() const;
  // The creation this copy was made from; creator 0 for scene objects.
  [[nodiscard]] const ViewCreation& creation() const { return creation_; }
  // The actor number of the sender of the remote call now running, 0 outside one.
  [[nodiscard]] std::int32_t sender() const { return sender_; }

  // Sends `method` to the target group; false when the call could not be sent. A group that
  // includes this device runs the call here at once.
  bool Rpc(std::string_view method, TargetGroup target, const Values& args = {});

  // Engine side: delivery of a received call, and the creation record set before Awake.
  void Deliver(std::string_view method, std::int32_t sender, const Values& args);
  void SetCreation(const ViewCreation& creation);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] NetworkObjects* network() const;
  [[nodiscard]] bool MaySend(RemoteSender from, std::int32_t sender) const;

  ViewCreation creation_;
  std::int32_t sender_ = 0;
  bool registered_ = false;
};

}  // namespace chicane
