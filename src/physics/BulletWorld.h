#pragma once
// The physics world of one Device on Bullet: rigid bodies, the static track, trigger volumes
// and raycast vehicles. It steps once per physics step of the Device, after every FixedUpdate,
// and delivers the trigger entries of that step before the next one. It offers itself to game
// code as IPhysicsWorld and the Device's VehicleSettings, both through Services.
//
// Bullet is kept inside the source file, so that nothing above the physics needs its headers.

#include <memory>

#include "engine/DeviceSystem.h"
#include "platform/PhysicsWorld.h"
#include "platform/VehicleSettings.h"

namespace chicane {

class Runtime;

class BulletWorld final : public DeviceSystem, public IPhysicsWorld {
 public:
  explicit BulletWorld(Runtime& runtime);
  ~BulletWorld() override;
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  void PhysicsStep(float seconds) override;

  void Add(Rigidbody& body) override;
  void Remove(Rigidbody& body) override;
  void Add(Collider& collider) override;
  void Remove(Collider& collider) override;
  void Add(VehicleController& vehicle) override;
  void Remove(VehicleController& vehicle) override;
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore) override;
  [[nodiscard]] bool LayersCollide(int layerA, int layerB) const override;
  [[nodiscard]] const std::vector<VehicleController*>& vehicles() const override;

  [[nodiscard]] VehicleSettings& settings() { return settings_; }
  // Collision objects in the Bullet world, bodies and static volumes alike, as of the last step.
  [[nodiscard]] int objectCount() const;

 private:
  struct Impl;
  Runtime& runtime_;
  VehicleSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace chicane
