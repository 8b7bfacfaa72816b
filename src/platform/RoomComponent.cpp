/*
 * Looks up the network services afresh on each call and remembers in listenedTo_ the room service
 * it registered with, so that the destructor can unregister there.
 */
#include "platform/RoomComponent.h"

#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/Runtime.h"
#include "platform/rooms/RoomService.h"

namespace chicane {

RoomComponent::~RoomComponent() {
  if (listenedTo_) listenedTo_->RemoveListener(this);
}

RoomService* RoomComponent::roomService() const { return runtime().services().Find<RoomService>(); }

NetworkObjects* RoomComponent::network() const { return runtime().services().Find<NetworkObjects>(); }

bool RoomComponent::SendToAll(std::string_view method, const Values& args) {
  NetworkView* view = GetComponent<NetworkView>();
  return view && view->Rpc(method, TargetGroup::All, args);
}

void RoomComponent::ListenToRoom() {
  RoomService* service = roomService();
  // A repeated call with the same service registers nothing twice; on a different one, the old
  // registration is removed first.
  if (!service || service == listenedTo_) return;
  if (listenedTo_) listenedTo_->RemoveListener(this);
  service->AddListener(this);
  listenedTo_ = service;
}

}  // namespace chicane
