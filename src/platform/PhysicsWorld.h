#pragma once
// The physics world of one Device, as the physics components see it. Components register
// themselves while they are enabled on an active object; the world builds and drops its own
// bodies from that. Game code reaches it through Services and skips physics when it is absent.

#include <vector>

namespace chicane {

class Collider;
class Rigidbody;
class VehicleController;

class IPhysicsWorld {
 public:
  virtual ~IPhysicsWorld() = default;

  virtual void Add(Rigidbody& body) = 0;
  virtual void Remove(Rigidbody& body) = 0;
  virtual void Add(Collider& collider) = 0;
  virtual void Remove(Collider& collider) = 0;
  virtual void Add(VehicleController& vehicle) = 0;
  virtual void Remove(VehicleController& vehicle) = 0;

  // Layers 0 to 31; every pair of layers touches until told otherwise.
  virtual void IgnoreLayerCollision(int layerA, int layerB, bool ignore) = 0;
  [[nodiscard]] virtual bool LayersCollide(int layerA, int layerB) const = 0;

  // Every vehicle of the scene, in registration order: drivers look out for each other.
  [[nodiscard]] virtual const std::vector<VehicleController*>& vehicles() const = 0;
};

}  // namespace chicane
