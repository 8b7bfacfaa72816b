/*
 * Carries traffic between a room service and a device's scene. Calls made here go to the service,
 * whose listener callbacks then create, destroy or update the scene objects. The table of view ids
 * links the two sides: Register fills it, and calls and states find their object through it. The
 * release state decides when held messages flow again after a level load.
 */
#include "engine/NetworkBridge.h"

#include "platform/NetworkCreationObserver.h"
#include "platform/StreamObserver.h"
#include "platform/ViewStream.h"

namespace chicane {

NetworkBridge::NetworkBridge(Device& device, std::unique_ptr<RoomService> rooms)
    : device_(device), rooms_(std::move(rooms)) {
  // The service keeps a plain pointer to this listener, so the destructor must take it back while
  // rooms_ still exists.
  rooms_->AddListener(this);
}

NetworkBridge::~NetworkBridge() { rooms_->RemoveListener(this); }

NetworkBridge& NetworkBridge::Install(Device& device, std::unique_ptr<RoomService> rooms) {
  auto bridge = std::make_unique<NetworkBridge>(device, std::move(rooms));
  // Taken before the move: the bridge itself stays where it is on the heap while its ownership
  // passes to the device.
  NetworkBridge& b = *bridge;
  device.AddSystem(std::move(bridge));
  device.services().Provide<NetworkObjects>(&b);
  device.services().Provide<RoomService>(b.rooms_.get());
  return b;
}

void NetworkBridge::DeliverIncoming() { rooms_->Service(Now()); }

void NetworkBridge::SendOutgoing() {
  // Checked before the early return below, so the hold is lifted even when no state is due.
  if (release_ == Release::AfterFrame) {
    release_ = Release::None;
    rooms_->SetHoldMessages(false);
  }
  if (!rooms_->InRoom() || !rooms_->StateSendDue(Now())) return;
  std::vector<ViewState> states;
  for (const auto& [id, ref] : views_) {
    NetworkView* view = ref.get();
    // Only the owner writes an object's state; the other devices read it in OnViewState.
    if (!view || view->IsDestroyed() || !rooms_->IsMine(id)) continue;
    ViewStream stream = ViewStream::ForWriting();
    for (StreamObserver* o : view->gameObject().GetComponents<StreamObserver>()) o->OnSerializeView(stream);
    if (!stream.values().empty()) states.push_back({id, stream.TakeValues()});
  }
  rooms_->SendStates(Now(), std::move(states));
}

void NetworkBridge::SceneLoaded() {
  // A scene loaded for another reason, with no level load pending, changes nothing here.
  if (release_ == Release::AwaitingScene) release_ = Release::AfterFrame;
}

GameObject* NetworkBridge::Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                                       std::int32_t group, const Values& data) {
  if (!rooms_->InRoom()) return nullptr;
  // Cleared first so that a pointer left by an earlier creation cannot be returned for this one.
  ownCreation_ = nullptr;
  // The service reports our own creation back at once, which makes the object here.
  if (rooms_->Instantiate(templateName, position, rotation, group, data) == 0) return nullptr;
  // Still null if the service accepted the call but the object could not be made here.
  return std::exchange(ownCreation_, nullptr);
}

bool NetworkBridge::Destroy(GameObject& object) {
  NetworkView* view = object.GetComponent<NetworkView>();
  if (!view) return false;
  // Only asks the service; the scene object itself is removed in OnViewDestroyed.
  return rooms_->DestroyView(view->viewId);
}

void NetworkBridge::LoadLevel(std::string_view sceneName) {
  // Set before the call, because OnLevelLoadRequested may change it to AfterFrame for an unknown
  // scene, and that must not be overwritten.
  release_ = Release::AwaitingScene;
  rooms_->LoadLevel(sceneName);
}

void NetworkBridge::OnLevelLoadRequested(std::string_view scene) {
  // A scene that is not in the content never loads: holding the room's messages for it
  // would leave this device deaf to the room for good. The load itself logs the name.
  if (!device_.HasScene(scene)) release_ = Release::AfterFrame;
  device_.LoadScene(scene);
}

NetworkView* NetworkBridge::Find(std::int32_t viewId) const {
  const auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : it->second.get();
}

double NetworkBridge::ServerTime() const { return rooms_->ServerTime(Now()); }

void NetworkBridge::Register(NetworkView& view) {
  if (view.viewId == 0) return;
  // Adds an empty slot for a new id. An empty slot or one already holding this view is taken; a
  // different live view keeps its id.
  Ref<NetworkView>& slot = views_[view.viewId];
  if (slot && slot.get() != &view) {
    device_.log().Write("View id " + std::to_string(view.viewId) + " is taken by '" +
                        slot->gameObject().name + "'; '" + view.gameObject().name + "' is not networked");
    return;
  }
  slot = &view;
}

void NetworkBridge::Unregister(NetworkView& view) {
  const auto it = views_.find(view.viewId);
  // A view that was refused its id in Register must not remove the entry of the view that holds
  // it.
  if (it != views_.end() && (it->second.get() == &view || !it->second)) views_.erase(it);
}

void NetworkBridge::OnViewCreated(const ViewCreation& creation) {
  if (Find(creation.viewId)) return;  // the same creation delivered twice changes nothing
  GameObject* object = device_.Instantiate(
      creation.templateName, creation.position, creation.rotation, [&](GameObject& root) {
        NetworkView* view = root.GetComponent<NetworkView>();
        if (!view) view = &root.AddComponent<NetworkView>();
        view->SetCreation(creation);
      });
  if (!object) {
    device_.log().Write("Cannot create networked '" + creation.templateName + "'");
    return;
  }
  // Hands the object to the Instantiate call that is waiting for it.
  if (creation.creator == rooms_->LocalPlayer().actorNumber) ownCreation_ = object;
  for (NetworkCreationObserver* o : object->GetComponents<NetworkCreationObserver>()) {
    o->OnNetworkInstantiate(creation.creator);
  }
}

void NetworkBridge::OnViewDestroyed(std::int32_t viewId, std::int32_t /*sender*/) {
  if (NetworkView* view = Find(viewId)) {
    // Dropped from the table first, so Find no longer returns the view while its object is being
    // destroyed.
    views_.erase(viewId);
    device_.scene().Destroy(view->gameObject());
  }
}

void NetworkBridge::OnRemoteCall(std::int32_t viewId, std::string_view method, std::int32_t sender,
                                 const Values& args) {
  // A call for an object this device no longer has (or never loaded) has no receiver.
  if (NetworkView* view = Find(viewId); view && !view->IsDestroyed()) view->Deliver(method, sender, args);
}

void NetworkBridge::OnViewState(std::int32_t viewId, std::int32_t /*sender*/, const Values& values) {
  NetworkView* view = Find(viewId);
  // Our own objects are the source of their state, so a state arriving for one must not overwrite
  // it.
  if (!view || view->IsDestroyed() || rooms_->IsMine(viewId)) return;
  // The observers read one stream in turn, in the order in which the owner's wrote it.
  ViewStream stream = ViewStream::ForReading(values);
  for (StreamObserver* o : view->gameObject().GetComponents<StreamObserver>()) o->OnSerializeView(stream);
}

}  // namespace chicane
