/*
 * Sends remote calls and hands received ones to the object's components. In a room, Rpc passes the
 * call to the room service; otherwise it goes straight to Deliver, which finds the matching
 * operations, asks MaySend and runs their handlers. Without a service or a room, this device
 * counts as the owner and as every allowed sender. SetCreation belongs before Awake, so that a
 * created view has its id when it registers.
 */
#include "platform/NetworkView.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/NetworkObjects.h"
#include "platform/Runtime.h"
#include "platform/rooms/RoomService.h"

namespace chicane {
namespace {

// Anyone is never refused, so only Master and Owner need a wording here.
std::string AllowedSender(RemoteSender from, const std::string& object) {
  return from == RemoteSender::Master ? "the master client" : "the owner of '" + object + "'";
}

}  // namespace

NetworkObjects* NetworkView::network() const { return runtime().services().Find<NetworkObjects>(); }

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
    // Actor 0 stands for the local caller. The result is true even if no component declares the
    // method, as Deliver only logs that.
    Deliver(method, 0, args);
    return true;
  }
  return net->rooms().RemoteCall(viewId, method, target, args);
}

bool NetworkView::MaySend(RemoteSender from, std::int32_t sender) const {
  NetworkObjects* net = network();
  // Offline the device is the whole room, and so every sender.
  if (!net || !net->rooms().InRoom()) return true;
  switch (from) {
    case RemoteSender::Anyone:
      return true;
    case RemoteSender::Master:
      return sender == net->rooms().MasterClientActor();
    case RemoteSender::Owner:
      return sender == OwnerActor();
  }
  return false;
}

void NetworkView::Deliver(std::string_view method, std::int32_t sender, const Values& args) {
  // A handler may call Rpc, which offline enters Deliver again; putting the outer sender back
  // afterwards keeps sender() right for the rest of the outer call.
  const std::int32_t outer = std::exchange(sender_, sender);
  bool declared = false;
  std::optional<RemoteSender> refused;
  // A handler may add components to this object: iterate by index over those present now.
  const auto& components = gameObject().components();
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *components[i];
    // An earlier handler may have destroyed this component, so the test comes just before its
    // turn.
    const RemoteOperation* operation = c.IsDestroyed() ? nullptr : c.FindRemote(method);
    if (!operation) continue;
    declared = true;
    if (MaySend(operation->from, sender)) operation->handler(args);
    else refused = operation->from;
  }
  sender_ = outer;
  // One refusal is logged even when other components ran the call; with several, the last refused
  // rule is named.
  if (declared && !refused) return;
  const std::string call = "remote call '" + std::string(method) + "' from actor " + std::to_string(sender);
  if (!declared) {
    runtime().log().Write("Dropped " + call + ": '" + gameObject().name + "' has no such remote operation");
  } else {
    runtime().log().Write("Refused " + call + ": only " + AllowedSender(*refused, gameObject().name) + " may send it");
  }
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
  // A view that found no network service in Awake has nothing to withdraw.
  if (!registered_) return;
  if (NetworkObjects* net = network()) net->Unregister(*this);
}

}  // namespace chicane
