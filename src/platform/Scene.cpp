/*
 * Keeps a scene's objects in one flat list and carries each component from adoption through Awake,
 * OnEnable and a queued Start to the per-phase tick lists. Destroying only sets flags;
 * RemoveDestroyed later runs the closing hooks and frees the memory, so a running pass can still
 * read what it holds. RunStarts has to come before the passes, since it alone puts components on
 * their lists. Creation, adoption and destruction raise version_, which outdates the cached
 * look-ups by type.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <cassert>

namespace chicane {

Scene::Scene(Runtime& runtime, const FrameClock& clock)
    : runtime_(runtime), clock_(clock), routines_(clock) {}

Scene::~Scene() {
  // End the objects in order so that OnDestroy still finds a whole scene around it.
  for (auto& o : objects_) Destroy(*o);
  RemoveDestroyed();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  return MakeObject(std::move(name), parent, true);
}

GameObject& Scene::CreateStagedObject(std::string name, Transform* parent) {
  return MakeObject(std::move(name), parent, false);
}

GameObject& Scene::MakeObject(std::string name, Transform* parent, bool live) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  Changed();
  GameObject& o = *objects_.back();
  o.live_ = live;
  if (parent) o.transform_.SetParent(parent, false);
  return o;
}

void Scene::Activate(GameObject& root) {
  // Set on an inactive object too, so that OnActiveChanged can wake its components once it becomes
  // active.
  root.live_ = true;
  if (root.activeInHierarchy_) {
    // An Awake may add components here: the index survives a reallocation, and Wake passes over
    // additions that Adopt has already woken.
    for (std::size_t i = 0; i < root.components_.size(); ++i) Wake(*root.components_[i]);
  }
  // Copy: an Awake may create children.
  const std::vector<Transform*> children = root.transform_.children();
  for (Transform* child : children) Activate(child->gameObject());
}

void Scene::Adopt(Component& c) {
  c.adoption_ = nextAdoption_++;
  ticking_.push_back(&c);
  Changed();
  // On a staged or inactive object the component stays asleep; Activate or OnActiveChanged wakes
  // it later.
  if (c.gameObject_->live_ && c.gameObject_->activeInHierarchy_) Wake(c);
}

void Scene::Wake(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  c.awoken_ = true;
  c.Awake();
  // Awake may have disabled, destroyed or deactivated its own component, so the state is read
  // again.
  if (c.enabled_ && !c.destroyed_ && c.gameObject_->activeInHierarchy_) Enable(c);
}

void Scene::Enable(Component& c) {
  c.OnEnable();
  // startQueued_ stops a component that is switched off and on before its Start from being queued
  // twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
  }
}

void Scene::Disable(Component& c) { c.OnDisable(); }

void Scene::OnActiveChanged(GameObject& object) {
  const bool nowActive = object.activeInHierarchy_;
  if (object.activeTold_ == nowActive) return;
  // Recorded even for a staged object, whose hooks are left to Activate.
  object.activeTold_ = nowActive;
  if (!object.live_ || object.destroyed_) return;
  // Components that a hook adds lie beyond this count; Adopt wakes those itself.
  const std::size_t count = object.components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    if (nowActive) {
      // Wake calls Enable on its own, so doing both here would run OnEnable twice.
      if (!c.awoken_) Wake(c);
      else if (c.enabled_) Enable(c);
    } else {
      if (c.awoken_ && c.enabled_) Disable(c);
      // Routines belong to an active object; they do not resume when it comes back.
      routines_.StopOwnedBy(c);
    }
  }
}

void Scene::OnEnabledChanged(Component& c, bool nowEnabled) {
  // A change made before Awake or on an inactive object runs no hook now; Wake and OnActiveChanged
  // read enabled_ when their turn comes.
  if (!c.awoken_ || c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
  if (nowEnabled) Enable(c);
  else Disable(c);
}

void Scene::Destroy(GameObject& object) {
  // A child can be reached both by its parent's recursion and by a caller walking objects_; the
  // second visit ends here.
  if (object.destroyed_) return;
  object.destroyed_ = true;
  anyDestroyed_ = true;
  Changed();
  for (auto& c : object.components_) {
    c->destroyed_ = true;
    c->RefreshTicks();
  }
  for (Transform* child : object.transform_.children()) Destroy(child->gameObject());
}

void Scene::Destroy(Component& component) {
  component.destroyed_ = true;
  component.RefreshTicks();
  anyDestroyed_ = true;
  Changed();
}

void Scene::KeepAcrossLoads(GameObject& object) {
  assert(!object.transform_.parent() && "only a root object is kept across loads");
  // UnloadAllButKept reads this flag from an object's root only, so on a child it would have no
  // effect.
  object.kept_ = true;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    // The list is in creation order, so the oldest active match wins.
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
  }
  return out;
}

GameObject* Scene::Find(std::string_view nameOrPath) const { return Find(nameOrPath, false); }

GameObject* Scene::FindIncludingInactive(std::string_view nameOrPath) const { return Find(nameOrPath, true); }

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
  // For "Canvas/Panel" the slash is at 6: a root named "Canvas" is sought, then "Panel" beneath
  // it. If that root has no such descendant, the loop goes on to later roots of the same name.
  const std::size_t slash = nameOrPath.find('/');
  for (const auto& o : objects_) {
    if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
    if (slash == std::string_view::npos) {
      if (o->name == nameOrPath) return o.get();
    } else if (!o->transform_.parent() && o->name == nameOrPath.substr(0, slash)) {
      Transform* t = o->transform_.Find(nameOrPath.substr(slash + 1));
      if (t && (includeInactive || t->gameObject().activeInHierarchy_)) return &t->gameObject();
    }
  }
  return nullptr;
}

void Scene::RunStarts() {
  // A Start may create objects whose components must start before their first step too.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component& c = *pendingStarts_[i];
    // Cleared before the test below; left set, it would keep Enable from ever queueing this
    // component again.
    c.startQueued_ = false;
    if (c.started_ || !c.isActiveAndEnabled()) continue;  // re-queued when enabled again
    // Set before Start runs, so that switching the component off and on inside it queues no second
    // Start.
    c.started_ = true;
    c.RefreshTicks();
    JoinTicks(c);
    c.Start();
  }
  pendingStarts_.clear();
}

void Scene::JoinTicks(Component& c) {
  // Runs between passes, never within one; the lists keep creation order, so a component
  // that starts late ticks where it would have ticked had it started with the others.
  const auto later = [](std::uint64_t adoption, const Component* other) { return adoption < other->adoption_; };
  // With adoption numbers 2, 5 and 9 listed, a component numbered 7 goes in before 9.
  for (std::vector<Component*>* list : {&fixedUpdates_, &updates_, &lateUpdates_})
    list->insert(std::upper_bound(list->begin(), list->end(), c.adoption_, later), &c);
}

template <typename Step>
void Scene::Tick(std::vector<Component*>& list, std::uint8_t phase, Step step) {
  // Components join only in RunStarts, which no hook runs: the list holds still during a pass.
  bool unused = false;
  for (Component* listed : list) {
    Component& c = *listed;
    // A component that is not ready is skipped but keeps its place on the list.
    if (!c.ticks_) continue;
    step(c);
    unused = unused || (c.unusedPhases_ & phase) != 0;
  }
  // Erasing waits for the end of the loop, whose iterators it would invalidate.
  if (unused) std::erase_if(list, [phase](const Component* c) { return (c->unusedPhases_ & phase) != 0; });
}

void Scene::RunFixedUpdate() {
  Tick(fixedUpdates_, Component::kFixedUpdatePhase, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
  Tick(updates_, Component::kUpdatePhase, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
  Tick(lateUpdates_, Component::kLateUpdatePhase, [](Component& c) { c.LateUpdate(); });
}

const std::vector<void*>* Scene::Cached(const void* type, bool includeInactive) const {
  const auto& found = found_[includeInactive ? 1 : 0];
  const auto it = found.find(type);
  // An entry from an older version counts as missing; it stays in the map until Cache overwrites
  // it.
  return it != found.end() && it->second.version == version_ ? &it->second.found : nullptr;
}

const std::vector<void*>& Scene::Cache(const void* type, bool includeInactive, std::vector<void*> found) const {
  // The reference survives growth of the map, but the next Cache call for the same type and flag
  // replaces what it refers to.
  FoundTypes& kept = found_[includeInactive ? 1 : 0][type];
  kept = {version_, std::move(found)};
  return kept.found;
}

void Scene::EndComponent(Component& c) {
  // A component that never woke gets neither hook. OnDisable is left out for one already disabled
  // or inactive, so it does not run a second time.
  if (c.awoken_) {
    if (c.enabled_ && c.gameObject_->activeInHierarchy_) c.OnDisable();
    c.OnDestroy();
  }
  routines_.StopOwnedBy(c);
}

void Scene::RemoveDestroyed() {
  // OnDestroy may destroy more: repeat until nothing is left to end.
  while (anyDestroyed_) {
    anyDestroyed_ = false;
    std::vector<Component*> ending;
    for (Component* c : ticking_) {
      if (c->destroyed_) ending.push_back(c);
    }
    const auto ended = [](const Component* c) { return c->destroyed_; };
    std::erase_if(ticking_, ended);
    std::erase_if(fixedUpdates_, ended);
    std::erase_if(updates_, ended);
    std::erase_if(lateUpdates_, ended);
    std::erase_if(pendingStarts_, [](const Component* c) { return c->destroyed_; });
    for (Component* c : ending) EndComponent(*c);

    for (auto& o : objects_) {
      if (std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; }) > 0) o->found_.clear();
      if (o->destroyed_) o->transform_.Detach();
    }
    // Has to come before objects_ is pruned, because the test reads each node's object.
    std::erase_if(moved_, [](const Transform* t) { return t->gameObject().destroyed_; });
    // Children were detached above with their parents: ownership is flat, so each object
    // is freed once, here.
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
    Changed();
  }
}

void Scene::UnloadAllButKept() {
  // Destroy only flags, so objects_ does not shrink under this loop; the root's flag also spares
  // the descendants of a kept object.
  for (auto& o : objects_) {
    if (!o->transform_.root().gameObject().kept_) Destroy(*o);
  }
  RemoveDestroyed();
}

}  // namespace chicane
