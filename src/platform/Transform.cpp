#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace chicane {
namespace {
Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 InverseScale(Vector3 a, Vector3 b) {
  auto div = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return position() + rotation() * Scale(localScale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return InverseScale(rotation().Inverse() * (world - position()), localScale);
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quaternion world) {
  localRotation = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion worldRotation) {
  SetPosition(world);
  SetRotation(worldRotation);
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  Detach();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) SetPositionAndRotation(worldPos, worldRot);
  owner_.OnParentChanged();
}

void Transform::Detach() {
  if (!parent_) return;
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
