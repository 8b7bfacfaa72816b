#pragma once
// A scene object: name, tag, layer, active flag, its node in the hierarchy and its
// components. Objects belong to the Scene that made them and end with it unless kept.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/Value.h"

namespace chicane {

class Collider;
class Component;
class Runtime;
class Scene;

class GameObject : public Lifetime {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }
  [[nodiscard]] Scene& scene() const { return scene_; }
  [[nodiscard]] Runtime& runtime() const;

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }
  [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  // The first component that is a T or derives from it; T may also be a second base, such as
  // an interface that components implement.
  template <typename T>
  [[nodiscard]] T* GetComponent() const;
  template <typename T>
  [[nodiscard]] std::vector<T*> GetComponents() const;
  // Depth first from this object; inactive objects are skipped unless asked for.
  template <typename T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  [[nodiscard]] T* GetComponentInParent() const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Runs `operation` on every component of this object that handles it; returns how many did.
  int SendMessage(std::string_view operation, const Values& args = {});
  // Trigger contact, delivered by the physics to every component while the object is active.
  void NotifyTriggerEnter(Collider& other);

 private:
  friend class Scene;
  friend class Transform;
  void OnParentChanged();
  void RefreshActive();
  // Sets the active state of this node and of the descendants it changes, noting them in
  // depth-first order.
  void MarkActive(std::vector<GameObject*>& changed);
  template <typename T, typename Visit>
  bool VisitDepthFirst(bool includeInactive, Visit&& visit) const;
  // The components that are a T, in the order of components_, kept until that list changes:
  // game code asks the same few types every frame (the network asks for every stream
  // observer of a car each state), and each dynamic_cast of a miss compares type names.
  struct FoundComponents {
    const void* type;          // &kTypeKey<T>
    std::vector<void*> found;  // each a T*
  };
  template <typename T>
  static constexpr char kTypeKey = 0;
  template <typename T>
  [[nodiscard]] const std::vector<void*>& Matches() const;

  Scene& scene_;
  Transform transform_{*this};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  // The state the components were last told of: a hook that switches an object that its
  // caller's walk has yet to reach has told it already.
  bool activeTold_ = true;
  bool live_ = false;       // hooks run; false while a loader is still filling the object
  bool destroyed_ = false;  // Destroy was called; the object goes at the end of the frame
  bool kept_ = false;       // survives scene loads
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<FoundComponents> found_;  // cleared whenever components_ changes
};

template <typename T>
const std::vector<void*>& GameObject::Matches() const {
  for (const FoundComponents& f : found_) {
    if (f.type == &kTypeKey<T>) return f.found;
  }
  std::vector<void*> found;
  for (const auto& c : components_) {
    if (T* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  }
  found_.push_back({&kTypeKey<T>, std::move(found)});
  return found_.back().found;
}

template <typename T>
T* GameObject::GetComponent() const {
  const std::vector<void*>& found = Matches<T>();
  return found.empty() ? nullptr : static_cast<T*>(found.front());
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  const std::vector<void*>& found = Matches<T>();
  std::vector<T*> out;
  out.reserve(found.size());
  for (void* t : found) out.push_back(static_cast<T*>(t));
  return out;
}

template <typename T, typename Visit>
bool GameObject::VisitDepthFirst(bool includeInactive, Visit&& visit) const {
  if (!includeInactive && !activeInHierarchy_) return false;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && visit(t)) return true;
  }
  for (const Transform* child : transform_.children()) {
    if (child->gameObject().VisitDepthFirst<T>(includeInactive, visit)) return true;
  }
  return false;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitDepthFirst<T>(includeInactive, [&](T* t) {
    found = t;
    return true;
  });
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitDepthFirst<T>(includeInactive, [&](T* t) {
    out.push_back(t);
    return false;
  });
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace chicane

// Component's templates need GameObject and GameObject's need Component: each header
// completes the other, whichever is included first.
#include "platform/Component.h"
