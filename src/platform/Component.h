#pragma once
// Base of every component. The engine calls the hooks in this order: Awake when the
// component comes to life on an active object; OnEnable whenever it becomes enabled and
// active; Start once, before its first FixedUpdate or Update; FixedUpdate every physics
// step and Update and LateUpdate every frame while enabled and active; OnTriggerEnter on
// trigger contact while its object is active, even when disabled; OnDisable when it stops
// being enabled and active; OnDestroy at its end, if Awake ran.
//
// Operations reachable by name are registered in the constructor: with Handle those that
// messages sent to the object and interface controls run, with HandleRemote those that
// another device may call through the object's networked identity, each with who may call
// it. A remote call reaches nothing registered with Handle, nor any engine hook.

#include <cstdint>
#include <functional>
#include <memory>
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

// Who may make a remote call.
enum class RemoteSender : std::uint8_t {
  Anyone,  // any player of the room
  Master,  // the master client alone
  Owner,   // the owner of the object alone
};

class Component : public Lifetime {
 public:
  using Handler = std::function<void(const Values& args)>;
  struct RemoteOperation {
    std::string name;
    RemoteSender from;
    Handler handler;
  };

  Component();
  virtual ~Component();

  [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
  [[nodiscard]] Transform& transform() const;
  // Kept from the object joined: frame hooks ask for the clock through it every call.
  [[nodiscard]] Runtime& runtime() const { return *runtime_; }

  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

  template <typename T>
  [[nodiscard]] T* GetComponent() const;

  // Runs the operation registered under `operation`; false when there is none.
  bool Invoke(std::string_view operation, const Values& args = {});
  [[nodiscard]] bool Handles(std::string_view operation) const;
  // The operation that other devices may call under `operation`; nullptr when there is none.
  [[nodiscard]] const RemoteOperation* FindRemote(std::string_view operation) const;

  void StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  void Handle(std::string operation, Handler handler);
  // Binds a member function; each argument is taken from the call by position and kind,
  // and one that is missing or of another kind arrives as its type's default value.
  template <typename C, typename... A>
  void Handle(std::string operation, void (C::*method)(A...));
  // The arguments of a remote call come from another device: the operation checks them.
  void HandleRemote(std::string_view operation, RemoteSender from, Handler handler);
  template <typename C, typename... A>
  void HandleRemote(std::string_view operation, RemoteSender from, void (C::*method)(A...));

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame and step hooks that a component does not override note it when first called,
  // so that the scene calls them no more: an override must not call these.
  virtual void FixedUpdate() { unusedPhases_ |= kFixedUpdatePhase; }
  virtual void Update() { unusedPhases_ |= kUpdatePhase; }
  virtual void LateUpdate() { unusedPhases_ |= kLateUpdatePhase; }
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* gameObject_ = nullptr;
  Runtime* runtime_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  // Started, enabled, not ended and on an active object: the one flag the frame loop reads,
  // so that a tick does not visit the object. RefreshTicks follows every change of the four.
  bool ticks_ = false;
  void RefreshTicks();
  static constexpr std::uint8_t kFixedUpdatePhase = 1;
  static constexpr std::uint8_t kUpdatePhase = 2;
  static constexpr std::uint8_t kLateUpdatePhase = 4;
  std::uint8_t unusedPhases_ = 0;  // hooks found not overridden
  std::uint64_t adoption_ = 0;     // the scene's count of components made before this one
  template <typename C, typename... A>
  Handler Bind(void (C::*method)(A...));

  // Behind a pointer, as most components register none: a small header keeps a component's
  // own fields near the engine's, in the cache lines a tick reads anyway.
  struct Operations;
  Operations& operations();
  std::unique_ptr<Operations> operations_;
};

template <typename C, typename... A>
Component::Handler Component::Bind(void (C::*method)(A...)) {
  return [this, method](const Values& args) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (static_cast<C*>(this)->*method)(ArgOr<std::decay_t<A>>(args, I, std::decay_t<A>{})...);
    }(std::index_sequence_for<A...>{});
  };
}

template <typename C, typename... A>
void Component::Handle(std::string operation, void (C::*method)(A...)) {
  Handle(std::move(operation), Bind(method));
}

template <typename C, typename... A>
void Component::HandleRemote(std::string_view operation, RemoteSender from, void (C::*method)(A...)) {
  HandleRemote(operation, from, Bind(method));
}

}  // namespace chicane

#include "platform/GameObject.h"

namespace chicane {
template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
}  // namespace chicane
