#include "platform/Component.h"

#include <algorithm>
#include <cassert>

#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace chicane {

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  gameObject_->scene().OnEnabledChanged(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::Handle(std::string operation, Handler handler) {
  assert(!Handles(operation) && "an operation is registered once per component");
  handlers_.emplace_back(std::move(operation), std::move(handler));
}

void Component::HandleRemote(std::string_view operation, RemoteSender from, Handler handler) {
  assert(!FindRemote(operation) && "a remote operation is registered once per component");
  remote_.push_back({std::string(operation), from, std::move(handler)});
}

const Component::RemoteOperation* Component::FindRemote(std::string_view operation) const {
  const auto it = std::find_if(remote_.begin(), remote_.end(), [&](const auto& r) { return r.name == operation; });
  return it == remote_.end() ? nullptr : &*it;
}

bool Component::Handles(std::string_view operation) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const auto& h) { return h.first == operation; });
}

bool Component::Invoke(std::string_view operation, const Values& args) {
  for (const auto& [name, handler] : handlers_) {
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
