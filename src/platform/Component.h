#pragma once
// Base of every component. The engine calls the hooks in this order: Awake when the
// component comes to life on an active object; OnEnable whenever it becomes enabled and
// active; Start once, before its first FixedUpdate or Update; FixedUpdate every physics
// step and Update and LateUpdate every frame while enabled and active; OnTriggerEnter on
// trigger contact while its object is active, even when disabled; OnDisable when it stops
// being enabled and active; OnDestroy at its end, if Awake ran.
//
// Operations reachable by name — messages sent to the object, interface controls and
// remote calls — are registered with Handle, usually in the constructor.

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Value.h"

namespace chicane {

class Collider;
class GameObject;
class Runtime;
class Scene;
class Transform;

class Component : public Lifetime {
 public:
  Component() = default;
  virtual ~Component() = default;

  [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] Runtime& runtime() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

  template <typename T>
  [[nodiscard]] T* GetComponent() const;

  // Runs the operation registered under `operation`; false when there is none.
  bool Invoke(std::string_view operation, const Values& args = {});
  [[nodiscard]] bool Handles(std::string_view operation) const;

  void StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  using Handler = std::function<void(const Values& args)>;
  void Handle(std::string operation, Handler handler);
  // Binds a member function; each argument is taken from the call by position and kind,
  // and one that is missing or of another kind arrives as its type's default value.
  template <typename C, typename... A>
  void Handle(std::string operation, void (C::*method)(A...));

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  std::vector<std::pair<std::string, Handler>> handlers_;
};

template <typename C, typename... A>
void Component::Handle(std::string operation, void (C::*method)(A...)) {
  Handle(std::move(operation), [this, method](const Values& args) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (static_cast<C*>(this)->*method)(ArgOr<std::decay_t<A>>(args, I, std::decay_t<A>{})...);
    }(std::index_sequence_for<A...>{});
  });
}

}  // namespace chicane

#include "platform/GameObject.h"

namespace chicane {
template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
}  // namespace chicane
