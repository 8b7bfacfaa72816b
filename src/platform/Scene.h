#pragma once
// The objects of one Device and the running of their hooks. The Device drives the frame
// steps; game code creates, finds and destroys objects here. Objects made or ended during
// a frame never disturb the step that is iterating: a new component is ticked from the next
// step on, and a destroyed object goes at the end of the frame (frame step 6).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/RoutineScheduler.h"

namespace chicane {

class Runtime;

class Scene {
 public:
  Scene(Runtime& runtime, const FrameClock& clock);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] Runtime& runtime() const { return runtime_; }
  [[nodiscard]] RoutineScheduler& routines() { return routines_; }

  // A new live object: components added to it wake at once.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A new object whose components stay asleep until Activate is called on its root, so that
  // a loader can set every field and reference first.
  GameObject& CreateStagedObject(std::string name, Transform* parent = nullptr);
  // Brings a staged object and its descendants to life: Awake and OnEnable, object by object.
  void Activate(GameObject& root);

  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Kept objects survive scene loads; only a root object can be kept, with its descendants.
  void KeepAcrossLoads(GameObject& object);

  template <typename T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
  [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // An active object by name, or by a path of names from a root object ("Canvas/Panel").
  [[nodiscard]] GameObject* Find(std::string_view nameOrPath) const;
  // The same, active or not: for tools and tests that read what a screen hides.
  [[nodiscard]] GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Frame steps, in the order the Device calls them.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void ResumeRoutines() { routines_.ResumeDue(); }
  void RemoveDestroyed();
  // Ends every object that is not kept, as a scene load does before the next scene arrives.
  void UnloadAllButKept();

  // The watched nodes whose world pose went stale since the last call, each at least once, in
  // the order they moved; nodes of objects that have ended are left out.
  [[nodiscard]] std::vector<Transform*> TakeMovedNodes() {
    std::vector<Transform*> moved = std::exchange(moved_, {});
    // About as many move every step: one allocation a step rather than one per doubling.
    moved_.reserve(moved.size());
    return moved;
  }

 private:
  [[nodiscard]] GameObject* Find(std::string_view nameOrPath, bool includeInactive) const;
  friend class GameObject;
  friend class Component;
  friend class Transform;

  GameObject& MakeObject(std::string name, Transform* parent, bool live);
  void Adopt(Component& component);
  void Wake(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  // Tells the components of `object` of its active state, unless they know it already.
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& c, bool nowEnabled);
  void EndComponent(Component& c);
  // Runs `step` on the ready components of `list`, then drops those that turned out not to
  // override the hook of `phase`.
  template <typename Step>
  void Tick(std::vector<Component*>& list, std::uint8_t phase, Step step);
  // Puts a component that has just started on the phase lists.
  void JoinTicks(Component& c);
  // Called on every change that may change what a look-up by type finds.
  void Changed() { ++version_; }
  void NoteMoved(Transform& node) { moved_.push_back(&node); }
  // A look-up by type, kept until the scene changes: the frame loop asks the same ones often.
  // Keyed by the type's GameObject::kTypeKey, whose address is a pointer compare away, where
  // a type_info's hash reads the type's name.
  struct FoundTypes {
    std::uint64_t version = 0;
    std::vector<void*> found;  // each a T*
  };
  template <typename T>
  [[nodiscard]] const std::vector<void*>& Found(bool includeInactive) const;
  [[nodiscard]] const std::vector<void*>* Cached(const void* type, bool includeInactive) const;
  const std::vector<void*>& Cache(const void* type, bool includeInactive, std::vector<void*> found) const;

  Runtime& runtime_;
  const FrameClock& clock_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> ticking_;                   // every component, creation order
  // Those of ticking_ that have started and are not yet found to lack the hook, in the same
  // order. One that has not started cannot tick, and most never do: the parts of a car that
  // are not fitted sit on inactive objects, a few hundred in a race scene, and a pass that
  // skipped them one by one cost more than the components it called.
  std::vector<Component*> fixedUpdates_;
  std::vector<Component*> updates_;
  std::vector<Component*> lateUpdates_;
  std::uint64_t version_ = 1;
  mutable std::unordered_map<const void*, FoundTypes> found_[2];  // by includeInactive
  std::vector<Component*> pendingStarts_;
  std::uint64_t nextAdoption_ = 0;  // Component::adoption_ of the next component made
  bool anyDestroyed_ = false;
  std::vector<Transform*> moved_;  // watched nodes gone stale, for TakeMovedNodes
};

template <typename T>
const std::vector<void*>& Scene::Found(bool includeInactive) const {
  const void* type = &GameObject::kTypeKey<T>;
  if (const std::vector<void*>* cached = Cached(type, includeInactive)) return *cached;
  std::vector<void*> found;
  for (const auto& o : objects_) {
    if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
    const std::vector<void*>& own = o->Matches<T>();
    found.insert(found.end(), own.begin(), own.end());
  }
  return Cache(type, includeInactive, std::move(found));
}

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  const std::vector<void*>& all = Found<T>(includeInactive);
  return all.empty() ? nullptr : static_cast<T*>(all.front());
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  const std::vector<void*>& all = Found<T>(includeInactive);
  std::vector<T*> out;
  out.reserve(all.size());
  for (void* t : all) out.push_back(static_cast<T*>(t));
  return out;
}

}  // namespace chicane
