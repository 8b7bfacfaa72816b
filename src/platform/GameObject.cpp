#include "platform/GameObject.h"

#include <cassert>

#include "platform/Scene.h"

namespace chicane {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() = default;

Runtime& GameObject::runtime() const { return scene_.runtime(); }

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  assert(component && !component->gameObject_ && "a component joins one object once");
  Component& c = *component;
  c.gameObject_ = this;
  c.runtime_ = &runtime();
  components_.push_back(std::move(component));
  found_.clear();
  scene_.Adopt(c);
  return c;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::OnParentChanged() { RefreshActive(); }

void GameObject::RefreshActive() {
  // The whole subtree takes its new state before any hook runs, so that a component waking
  // or stopping sees its descendants as they now are.
  std::vector<GameObject*> changed;
  MarkActive(changed);
  if (changed.empty()) return;
  scene_.Changed();
  for (GameObject* o : changed) scene_.OnActiveChanged(*o);
}

void GameObject::MarkActive(std::vector<GameObject*>& changed) {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (const auto& c : components_) c->RefreshTicks();
  changed.push_back(this);
  for (Transform* child : transform_.children()) child->gameObject().MarkActive(changed);
}

int GameObject::SendMessage(std::string_view operation, const Values& args) {
  int reached = 0;
  // A handler may add components to this object: iterate by index over those present now.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *components_[i];
    if (!c.destroyed_ && c.Invoke(operation, args)) ++reached;
  }
  return reached;
}

void GameObject::NotifyTriggerEnter(Collider& other) {
  if (!activeInHierarchy_ || destroyed_) return;
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *components_[i];
    if (c.awoken_ && !c.destroyed_) c.OnTriggerEnter(other);
  }
}

}  // namespace chicane
