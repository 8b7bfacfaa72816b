/*
 * Keeps a collider in the physics world while it is enabled, and finds the body it belongs to.
 */
#include "platform/Collider.h"

#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"

namespace chicane {

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the collider's own node, so the nearest active body upwards wins and a disabled one
  // is passed over.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (auto* body = t->gameObject().GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

bool Collider::CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

void Collider::OnEnable() {
  if (auto* world = runtime().services().Find<IPhysicsWorld>()) world->Add(*this);
}

void Collider::OnDisable() {
  if (auto* world = runtime().services().Find<IPhysicsWorld>()) world->Remove(*this);
}

}  // namespace chicane
