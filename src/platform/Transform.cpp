/*
 * Turns local poses into world poses and back along the parent chain. The setters of world values
 * convert into the parent's space and end in the local setters, which store the value and mark the
 * node stale; the next read refreshes it. Refresh and Invalidate change the stale flag together
 * with the parent's fresh count, so a node must go stale before it is relinked.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace chicane {
namespace {
Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 InverseScale(Vector3 a, Vector3 b) {
  // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN that would
  // spread into local positions.
  auto div = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

void Transform::Refresh() const {
  if (parent_) {
    const WorldPose& up = parent_->World();
    // With an unrotated parent at x = 10 and scale 2, local x = 3 gives 10 + 2 * 3 = 16;
    // InverseTransformPoint goes back by (16 - 10) / 2 = 3.
    world_.position = up.position + up.rotation * Scale(up.scale, localPosition_);
    world_.rotation = up.rotation * localRotation_;
    world_.scale = Scale(up.scale, localScale_);
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  stale_ = false;
  if (parent_) ++parent_->freshChildren_;
}

void Transform::Invalidate() {
  // A stale node's subtree is stale already (see the header).
  if (stale_) return;
  stale_ = true;
  if (parent_) --parent_->freshChildren_;
  if (watched_) owner_.scene().NoteMoved(*this);
  // Each fresh child counts itself off as it goes stale.
  for (auto it = children_.begin(); freshChildren_ > 0 && it != children_.end(); ++it) (*it)->Invalidate();
}

void Transform::SetLocalPosition(Vector3 local) {
  localPosition_ = local;
  Invalidate();
}

void Transform::SetLocalRotation(Quaternion local) {
  localRotation_ = local;
  Invalidate();
}

void Transform::SetLocalScale(Vector3 local) {
  localScale_ = local;
  Invalidate();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const WorldPose& w = World();
  return w.position + w.rotation * Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const WorldPose& w = World();
  return InverseScale(w.rotation.Inverse() * (world - w.position), w.scale);
}

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
  SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world);
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion worldRotation) {
  SetPosition(world);
  SetRotation(worldRotation);
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  const Vector3 worldPos = position();
  // Read while the old parent is still linked. Reading also makes the node fresh, so the
  // Invalidate below takes full effect and notes a watched node.
  const Quaternion worldRot = rotation();
  // Stale before it leaves the old parent's count, and so joins the new one's uncounted.
  Invalidate();
  Detach();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // Only position and rotation are restored: the local scale stays, so the world scale follows the
  // new parent.
  if (keepWorld) SetPositionAndRotation(worldPos, worldRot);
  owner_.OnParentChanged();
}

void Transform::Detach() {
  if (!parent_) return;
  Invalidate();
  std::erase(parent_->children_, this);
  parent_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const auto it = std::find_if(at->children_.begin(), at->children_.end(),
                                 [&](const Transform* c) { return c->owner_.name == name; });
    if (it == at->children_.end()) return nullptr;
    at = *it;
    // For "A/B" the first pass matches "A" and leaves "B". An empty path returns this node, and
    // among children of the same name the first is taken, with no return to the others.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace chicane
