#include "platform/NetworkView.h"

#include "platform/NetworkObjects.h"
#include "platform/Runtime.h"
#include "platform/rooms/RoomService.h"

namespace chicane {

NetworkObjects* NetworkView::network() const { return runtime().services().Get<NetworkObjects>(); }

bool NetworkView::IsMine() const {
  NetworkObjects* net = network();
  return !net || !net->rooms().InRoom() || net->rooms().IsMine(viewId);
}

std::int32_t NetworkView::OwnerActor() const {
  NetworkObjects* net = network();
  return net ? net->rooms().OwnerOf(viewId) : 0;
}

bool NetworkView::Rpc(std::string_view method, TargetGroup target, const Values& args) {
  NetworkObjects* net = network();
  if (!net || !net->rooms().InRoom()) {
    // Offline the room is this device alone: a call that includes it runs here.
    if (target == TargetGroup::Others) return false;
    Deliver(method, 0, args);
    return true;
  }
  return net->rooms().RemoteCall(viewId, method, target, args);
}

void NetworkView::Deliver(std::string_view method, std::int32_t sender, const Values& args) {
  const std::int32_t outer = sender_;
  sender_ = sender;
  gameObject().SendMessage(method, args);
  sender_ = outer;
}

void NetworkView::SetCreation(const ViewCreation& creation) {
  creation_ = creation;
  viewId = creation.viewId;
}

void NetworkView::Awake() {
  if (NetworkObjects* net = network()) {
    net->Register(*this);
    registered_ = true;
  }
}

void NetworkView::OnDestroy() {
  if (!registered_) return;
  if (NetworkObjects* net = network()) net->Unregister(*this);
}

}  // namespace chicane
