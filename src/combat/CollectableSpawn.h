#pragma once
// A place where pickups appear. The master client runs every spawn point: it picks one of
// `collectables` at random, creates it through the room at the spawn point, and counts down
// to the next one only once that pickup has been collected (or has gone). The templates are
// inactive copies in the spawn point's own object, never woken, whose names name the
// resources under "Collectable/".
//
// A spawn point keeps to one pickup at a time, also across a change of master: a device that
// becomes master finds the pickups that are already out at its spawn points and waits for
// them instead of creating more.

#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Ref.h"

#include "combat/CollectableEffect.h"

namespace chicane {

class CollectableSpawn : public Component {
 public:
  std::vector<CollectableEffect*> collectables;
  float cooldownPowerup = 5;  // seconds after a PowerUp pickup
  float cooldownAmmo = 3;     // seconds after an Ammo pickup
  bool spawnEnabled = true;   // false while its pickup is out
  float currentTime = 0;      // seconds until the next creation
  CollectableEffect* nextCollectable = nullptr;

  static void Fields(auto& f) {
    f.Field("collectables", &CollectableSpawn::collectables);
    f.Field("cooldownPowerup", &CollectableSpawn::cooldownPowerup);
    f.Field("cooldownAmmo", &CollectableSpawn::cooldownAmmo);
  }

  CollectableSpawn();

  void PickNextCollectable();
  // Receiver of "Reset", from the master client.
  void Reset();
  // The master heard that `pickup` was collected: when it is this spawn point's pickup, the
  // countdown to the next one runs.
  void Collected(const CollectableEffect& pickup);

  // The pickup this spawn point has out, as the master knows it.
  [[nodiscard]] CollectableEffect* current() const { return current_.get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  [[nodiscard]] bool IsMaster() const;
  [[nodiscard]] float CooldownOf(const CollectableEffect& pickup) const;
  // A pickup of this spawn point that is out already (made under an earlier master).
  [[nodiscard]] CollectableEffect* PickupOut() const;
  void Spawn();

  Ref<CollectableEffect> current_;
  bool waiting_ = false;  // a pickup of ours was out, so its going restarts the countdown
};

}  // namespace chicane
