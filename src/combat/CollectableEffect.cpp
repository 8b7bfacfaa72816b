/*
 * Carries a pickup from the touch to its removal. EventHit runs on the collecting car's device,
 * tells the master to free the spawn point, then either acts on that car or has the other devices
 * act on their own. Separate flags for acting, freeing the spawn point, sending "Finish" and
 * ending let each step happen once, in whatever order calls arrive.
 */
#include "combat/CollectableEffect.h"

#include "combat/CarLabel.h"
#include "combat/CollectableSpawn.h"
#include "combat/LocalCar.h"
#include "combat/RoomObjectEnd.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/RemoteCallNames.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"

namespace chicane {

CollectableEffect::CollectableEffect() {
  HandleRemote(remote::ResetSpawn, RemoteSender::Anyone, [this](const Values&) { ResetSpawn(); });
  HandleRemote(remote::PreHitOnEnemies, RemoteSender::Anyone, [this](const Values&) { PreHitOnEnemies(); });
  HandleRemote(remote::Finish, RemoteSender::Anyone, [this](const Values&) { Finish(); });
}

void CollectableEffect::OnNetworkInstantiate(std::int32_t /*creator*/) {
  const auto* view = GetComponent<NetworkView>();
  NetworkObjects* net = runtime().services().Find<NetworkObjects>();
  // An offline pickup has no creation data; CollectableSpawn::Spawn sets its spawnPoint directly.
  if (!view || !net || view->creation().data.empty()) return;
  if (NetworkView* spawn = net->Find(ValueOr<std::int32_t>(view->creation().data.front(), 0))) {
    if (auto* point = spawn->GetComponent<CollectableSpawn>()) spawnPoint = point;
  }
}

void CollectableEffect::Hide() {
  for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>()) r->SetEnabled(false);
}

void CollectableEffect::EventHit(GameObject& car) {
  if (executed || finished_) return;
  executed = true;
  Hide();
  runtime().log().Write("Pickup: " + CarLabel(car) + " collected " + gameObject().name);
  auto* view = GetComponent<NetworkView>();
  if (view) view->Rpc(remote::ResetSpawn, TargetGroup::MasterClient);
  if (executionTarget == ExecutionTarget::Enemy) {
    // Sent before Finish: on the owner's device Finish removes the room object, and every copy
    // with it.
    if (view) view->Rpc(remote::PreHitOnEnemies, TargetGroup::Others);
    Finish();
    return;
  }
  SendFinish();
  Hit(car);
}

void CollectableEffect::ResetSpawn() {
  if (spawnReset_) return;
  spawnReset_ = true;
  if (CollectableSpawn* point = spawnPoint.get()) point->Collected(*this);
}

void CollectableEffect::PreHitOnEnemies() {
  // Whoever else collected it in the same moment has had it act already on that device.
  if (executed || finished_) return;
  executed = true;
  Hide();
  GameObject* own = LocalCar::Of(runtime()).car;
  // A scene whose manager holds no car of this device: there is nobody here to act on.
  if (!own) {
    Finish();
    return;
  }
  Hit(*own);
}

void CollectableEffect::SendFinish() {
  // For a `Player` pickup EventHit sends first, and a Hit that calls PreFinish comes here again;
  // the flag stops the second call.
  if (finishSent_) return;
  finishSent_ = true;
  if (auto* view = GetComponent<NetworkView>()) view->Rpc(remote::Finish, TargetGroup::Others);
}

void CollectableEffect::PreFinish() {
  if (finished_) return;
  SendFinish();
  Finish();
}

void CollectableEffect::Finish() {
  if (finished_) return;
  // Set before the removal, so that a later "Finish" finds nothing to do.
  finished_ = true;
  EndRoomObject(gameObject());
}

}  // namespace chicane
