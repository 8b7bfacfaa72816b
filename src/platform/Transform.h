#pragma once
// The node of a scene object: a pose relative to its parent, and the hierarchy. World
// values are derived from the chain of parents on each query, so they are never stale.

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace chicane {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] GameObject& gameObject() const { return owner_; }

  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale = Vector3::One();

  [[nodiscard]] Vector3 position() const;
  [[nodiscard]] Quaternion rotation() const;
  [[nodiscard]] Vector3 lossyScale() const;
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);
  void SetPositionAndRotation(Vector3 world, Quaternion worldRotation);

  [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::Forward(); }
  [[nodiscard]] Vector3 right() const { return rotation() * Vector3::Right(); }
  [[nodiscard]] Vector3 up() const { return rotation() * Vector3::Up(); }
  [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
  [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;

  [[nodiscard]] Transform* parent() const { return parent_; }
  // keepWorld keeps the world pose (as when an editor re-parents); otherwise the local pose
  // is kept and the world pose follows the new parent.
  void SetParent(Transform* newParent, bool keepWorld = true);
  [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int index) const;
  // A direct child by name, or a descendant by a path of names separated by "/".
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
  [[nodiscard]] Transform& root();

 private:
  friend class GameObject;
  friend class Scene;
  void Detach();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace chicane
