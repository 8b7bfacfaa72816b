#pragma once
// The node of a scene object: a pose relative to its parent, and the hierarchy. The world
// pose is derived from the chain of parents and kept until something in that chain changes:
// every change of a local pose or of the parent marks the node and its whole subtree stale,
// and the next query recomputes it from the parent's (itself recomputed first when stale).
// So a stale node never has a fresh descendant, and a query never sees an old pose. Each node
// counts its fresh children, so that marking a subtree stops as soon as none is left: a car
// moved every step has dozens of nodes below it that nobody has read since the last move.
//
// A system that mirrors world poses elsewhere (the physics world) watches the nodes it mirrors:
// whenever a watched node's world pose goes stale, its scene notes the node, and the system
// takes the list of moved nodes instead of asking every node it mirrors.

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

  [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
  [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
  [[nodiscard]] Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 local);
  void SetLocalRotation(Quaternion local);
  void SetLocalScale(Vector3 local);

  [[nodiscard]] Vector3 position() const { return World().position; }
  [[nodiscard]] Quaternion rotation() const { return World().rotation; }
  // The product of the scales down the chain, each along its own node's axes.
  [[nodiscard]] Vector3 lossyScale() const { return World().scale; }
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);
  void SetPositionAndRotation(Vector3 world, Quaternion worldRotation);

  [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::Forward(); }
  [[nodiscard]] Vector3 right() const { return rotation() * Vector3::Right(); }
  [[nodiscard]] Vector3 up() const { return rotation() * Vector3::Up(); }
  [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
  [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;

  // The node must be read after it is watched, or its first move is not noted.
  void SetWatched(bool watched) { watched_ = watched; }
  [[nodiscard]] bool watched() const { return watched_; }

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

  struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
  };

  [[nodiscard]] const WorldPose& World() const {
    if (stale_) Refresh();
    return world_;
  }
  void Refresh() const;
  void Invalidate();
  void Detach();

  GameObject& owner_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable WorldPose world_;
  mutable bool stale_ = true;
  bool watched_ = false;
  mutable int freshChildren_ = 0;  // of children_, those not stale
};

}  // namespace chicane
