#pragma once
// A pickup: collected by the first car that drives through it on the car's own device, where
// it acts on that car (`Player`) or on every other device's own car (`Enemy`). It acts at most
// once on each device, however many cars touch it in one moment and however often the calls
// about it arrive.
//
// The creation data carries the view id of the spawn point that made it, so that every
// device knows the pickup's spawn point and a new master client finds the pickups already
// out.

#include <cstdint>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/NetworkCreationObserver.h"
#include "platform/Ref.h"

namespace chicane {

class CollectableSpawn;

class CollectableEffect : public Component, public NetworkCreationObserver {
 public:
  enum class CollectableType : std::uint8_t {
    PowerUp = 0,  // the spawn point waits `cooldownPowerup` after it
    Ammo = 1,     // the spawn point waits `cooldownAmmo` after it
  };
  enum class ExecutionTarget : std::uint8_t {
    Player = 0,  // acts on the collecting car
    Enemy = 1,   // acts on every other device's own car
  };

  ExecutionTarget executionTarget = ExecutionTarget::Player;
  bool executed = false;             // it has acted on this device
  Ref<CollectableSpawn> spawnPoint;  // the spawn point that made it, where this device has it

  static void Fields(auto& f) { f.Field("executionTarget", &CollectableEffect::executionTarget); }

  CollectableEffect();

  [[nodiscard]] virtual CollectableType GetCollectableType() const = 0;
  virtual void Hit(GameObject& car) = 0;
  // Removes the pickup on this device; also the receiver of "Finish".
  virtual void Finish();

  // The collecting car touched it, on the car's own device.
  void EventHit(GameObject& car);
  // Receivers of "ResetSpawn" (on the master client) and "PreHitOnEnemies".
  void ResetSpawn();
  void PreHitOnEnemies();
  // Removes the pickup here and on every other device.
  void PreFinish();
  // It acted here, or the master heard that it was collected: it is no longer out.
  [[nodiscard]] bool taken() const { return executed || spawnReset_ || finished_; }

  void OnNetworkInstantiate(std::int32_t creator) override;

 private:
  void Hide();
  // Tells the other devices to remove it, once.
  void SendFinish();
  bool spawnReset_ = false;
  bool finishSent_ = false;
  bool finished_ = false;
};

}  // namespace chicane
