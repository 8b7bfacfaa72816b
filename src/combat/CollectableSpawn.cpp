/*
 * Cycles between counting down and waiting for a pickup. Spawn creates or adopts one and clears
 * spawnEnabled, which stops the countdown; Collected, or Update when the pickup has vanished, sets
 * it again. The state is advanced by the master alone, so other devices keep their initial values
 * until they take over.
 */
#include "combat/CollectableSpawn.h"

#include "platform/DeviceRandom.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/RemoteCallNames.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "platform/rooms/RoomService.h"

namespace chicane {

CollectableSpawn::CollectableSpawn() { HandleRemote(remote::Reset, RemoteSender::Master, &CollectableSpawn::Reset); }

void CollectableSpawn::Awake() {
  if (auto* marker = GetComponent<Renderer>()) marker->SetEnabled(false);
}

bool CollectableSpawn::IsMaster() const {
  NetworkObjects* net = runtime().services().Find<NetworkObjects>();
  // Without a room this device counts as master, so spawn points also run offline.
  return !net || !net->rooms().InRoom() || net->rooms().IsMasterClient();
}

float CollectableSpawn::CooldownOf(const CollectableEffect& pickup) const {
  return pickup.GetCollectableType() == CollectableEffect::CollectableType::PowerUp ? cooldownPowerup : cooldownAmmo;
}

void CollectableSpawn::PickNextCollectable() {
  if (collectables.empty()) return;
  const auto count = static_cast<std::int32_t>(collectables.size());
  nextCollectable = collectables[static_cast<std::size_t>(DeviceRandom::Of(runtime()).Range(0, count))];
  // Set when the pickup is chosen but not counted down while it is out: an Ammo pickup leaves 3 s
  // here, which start to run once it is collected.
  if (nextCollectable) currentTime = CooldownOf(*nextCollectable);
}

void CollectableSpawn::Reset() { spawnEnabled = true; }

void CollectableSpawn::Collected(const CollectableEffect& pickup) {
  // Word about an earlier pickup must not restart the countdown while another is out.
  if (current_.get() != &pickup) return;
  current_ = nullptr;
  // Cleared here so that Update does not take the empty current_ for a pickup that vanished.
  waiting_ = false;
  Reset();
}

CollectableEffect* CollectableSpawn::PickupOut() const {
  for (CollectableEffect* pickup : runtime().scene().FindObjectsOfType<CollectableEffect>()) {
    if (pickup->spawnPoint.get() == this && !pickup->taken() && !pickup->gameObject().IsDestroyed()) return pickup;
  }
  return nullptr;
}

void CollectableSpawn::Update() {
  if (collectables.empty() || !IsMaster()) return;
  // A pickup that went without word of its collection (the word went to a master that has
  // left) frees the spawn point all the same.
  if (waiting_ && !current_) {
    waiting_ = false;
    Reset();
  }
  if (!spawnEnabled) return;
  currentTime -= runtime().time().deltaTime;
  if (currentTime <= 0) Spawn();
}

void CollectableSpawn::Spawn() {
  // Only a new master comes here with one of ours out: its spawn points never ran.
  if (CollectableEffect* out = PickupOut()) {
    current_ = out;
    waiting_ = true;
    spawnEnabled = false;
    currentTime = CooldownOf(*out);
    return;
  }
  PickNextCollectable();
  // For an empty entry currentTime stays at or below 0, so the next Update picks again.
  if (!nextCollectable) return;
  const std::string resource = "Collectable/" + nextCollectable->gameObject().name;
  const auto* view = GetComponent<NetworkView>();
  NetworkObjects* net = runtime().services().Find<NetworkObjects>();
  GameObject* made = nullptr;
  if (net && net->rooms().InRoom()) {
    made = net->Instantiate(resource, transform().position(), transform().rotation(), 0,
                            {view ? view->viewId : std::int32_t{0}});
  } else {
    made = runtime().Instantiate(resource, transform().position(), transform().rotation());
  }
  auto* pickup = made ? made->GetComponent<CollectableEffect>() : nullptr;
  // spawnEnabled is still true after a failed creation, so another attempt follows once the chosen
  // cooldown has run.
  if (!pickup) return;
  pickup->spawnPoint = this;
  current_ = pickup;
  waiting_ = true;
  spawnEnabled = false;
}

}  // namespace chicane
