#pragma once
// A box collider as a plain Bullet world takes it: its pose in the world, or in the frame of
// a body's root, and its half extents with the node's scale applied. For the programs that
// build Bullet worlds of their own from the game's content.

#include <cmath>

#include <LinearMath/btTransform.h>

#include "platform/Collider.h"
#include "platform/Transform.h"

namespace chicane::test {

struct ColliderBox {
  btTransform pose;
  btVector3 half;
  float friction;
  float restitution;
  bool trigger;
};

// `frame` is the body's root; nullptr places the box in the world.
inline ColliderBox BoxOf(const Collider& c, const Transform* frame) {
  const Transform& t = c.transform();
  const Quaternion r = t.rotation();
  const Vector3 s = t.lossyScale();
  Vector3 p = t.position() + r * Vector3{c.center.x * s.x, c.center.y * s.y, c.center.z * s.z};
  Quaternion q = r;
  if (frame) {
    p = frame->rotation().Inverse() * (p - frame->position());
    q = frame->rotation().Inverse() * r;
  }
  const Vector3 h = Vector3{c.size.x * s.x, c.size.y * s.y, c.size.z * s.z} * 0.5f;
  return {btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)),
          btVector3(std::abs(h.x), std::abs(h.y), std::abs(h.z)), c.friction, c.restitution, c.isTrigger};
}

}  // namespace chicane::test
