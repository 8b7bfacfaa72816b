#pragma once
// A collision volume on a scene object. It belongs to the nearest Rigidbody among its object
// and the object's ancestors and moves with it; without one it is part of the static world.
// A trigger volume pushes nothing: it reports each entry once, to the components of both
// objects (and of the objects carrying the two bodies), through OnTriggerEnter.
// Its form (shape, center, size, radius) is read when it joins the physics world; after that
// the world follows only its node's pose. Switch it off and on to change its form.
// Implemented in physics/Collider.cpp, beside the physics world that does its work.

#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"

namespace chicane {

class Rigidbody;

// The form of a collision volume.
enum class ColliderShape {
  Box = 0,     // `size` along the object's own axes
  Sphere = 1,  // `radius`
};

class Collider : public Component {
 public:
  ColliderShape shape = ColliderShape::Box;
  Vector3 center;                    // metres, in the object's own axes
  Vector3 size = Vector3::One();     // metres, scaled by the object's scale
  float radius = 0.5f;               // metres, scaled by the largest axis of the scale
  bool isTrigger = false;
  float friction = 0.6f;             // contact friction coefficient
  float restitution = 0.1f;          // share of the approach speed given back on impact

  static void Fields(auto& f) {
    f.Field("shape", &Collider::shape);
    f.Field("center", &Collider::center);
    f.Field("size", &Collider::size);
    f.Field("radius", &Collider::radius);
    f.Field("isTrigger", &Collider::isTrigger);
    f.Field("friction", &Collider::friction);
    f.Field("restitution", &Collider::restitution);
  }

  // The body this collider moves with, or nullptr for the static world.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace chicane
