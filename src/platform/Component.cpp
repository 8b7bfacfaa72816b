/*
 * Keeps a component's enabled and ticking state in step with its scene, and holds its named
 * operations in a table made at the first registration. Handle and HandleRemote work in a
 * constructor, but enabling, transforms and routines go through the owning object, which is still
 * null there.
 */
#include "platform/Component.h"

#include <algorithm>
#include <cassert>

#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace chicane {

struct Component::Operations {
  std::vector<std::pair<std::string, Handler>> local;
  std::vector<RemoteOperation> remote;
};

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// Operations type to delete it.
Component::Component() = default;

Component::~Component() = default;

Component::Operations& Component::operations() {
  if (!operations_) operations_ = std::make_unique<Operations>();
  return *operations_;
}

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
  // An unchanged value stops here, so the scene hears only of real changes.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Both flags are settled before the scene is told, so whatever it runs in response sees the new
  // state.
  RefreshTicks();
  gameObject_->scene().OnEnabledChanged(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::RefreshTicks() { ticks_ = started_ && enabled_ && !destroyed_ && gameObject_->activeInHierarchy(); }

void Component::Handle(std::string operation, Handler handler) {
  assert(!Handles(operation) && "an operation is registered once per component");
  operations().local.emplace_back(std::move(operation), std::move(handler));
}

void Component::HandleRemote(std::string_view operation, RemoteSender from, Handler handler) {
  assert(!FindRemote(operation) && "a remote operation is registered once per component");
  operations().remote.push_back({std::string(operation), from, std::move(handler)});
}

const Component::RemoteOperation* Component::FindRemote(std::string_view operation) const {
  if (!operations_) return nullptr;
  const auto& remote = operations_->remote;
  // The result points into the vector: a later HandleRemote may reallocate it and leave the
  // pointer dangling.
  const auto it = std::find_if(remote.begin(), remote.end(), [&](const auto& r) { return r.name == operation; });
  return it == remote.end() ? nullptr : &*it;
}

bool Component::Handles(std::string_view operation) const {
  if (!operations_) return false;
  return std::any_of(operations_->local.begin(), operations_->local.end(),
                     [&](const auto& h) { return h.first == operation; });
}

bool Component::Invoke(std::string_view operation, const Values& args) {
  if (!operations_) return false;
  for (const auto& [name, handler] : operations_->local) {
    if (name == operation) {
      handler(args);
      return true;
    }
  }
  return false;
}

void Component::StartRoutine(Routine routine) {
  assert(!destroyed_ && "an ended component starts no routine");
  gameObject_->scene().routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() { gameObject_->scene().routines().StopOwnedBy(*this); }

}  // namespace chicane
