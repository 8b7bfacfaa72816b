/*
 * Eases its own node towards a place behind and above a target, and turns it to look just above
 * that target.
 */
#include "platform/ChaseCamera.h"

#include "platform/Runtime.h"

namespace chicane {

void ChaseCamera::SetTarget(Transform* node) { target = node ? &node->gameObject() : nullptr; }

Transform* ChaseCamera::targetNode() const {
  GameObject* object = target.get();
  return object ? &object->transform() : nullptr;
}

void ChaseCamera::LateUpdate() {
  const Transform* node = targetNode();
  if (!node) return;
  const Vector3 flatForward = Vector3{node->forward().x, 0, node->forward().z}.Normalized();
  const Vector3 wanted = node->position() - flatForward * distance + Vector3::Up() * height;
  const bool placed = _placedBehind == target;
  _placedBehind = target;
  // A new target is jumped to at once; after that a followRate of 5 over 0.02 s closes a tenth of
  // the gap.
  const float share = placed ? std::clamp(followRate * runtime().time().deltaTime, 0.0f, 1.0f) : 1.0f;
  const Vector3 place = Lerp(transform().position(), wanted, share);
  const Vector3 look = node->position() + Vector3::Up() * (height * 0.3f) - place;
  // A look vector of almost no length gives no direction, so the old rotation stays.
  transform().SetPositionAndRotation(place, look.SqrMagnitude() > 1e-6f ? Quaternion::LookRotation(look)
                                                                        : transform().rotation());
}

}  // namespace chicane
