/*
 * Plays the part of an advert network on the simulation's clock. Initialize opens the way for
 * loads, a load fills a placement, Show uses it up and End closes the show. Answers to listeners
 * are scheduled through the simulation, not called from inside the request. Initialisation and
 * load results go to listener_, while the results of a show go to the listener passed to Show.
 */
#include "services/SimulatedAdNetworkA.h"

#include "services/AdSimulation.h"

namespace chicane::services {

SimulatedAdNetworkA::SimulatedAdNetworkA(AdSimulation& simulation, const SimulatedNetworkSettings& settings)
    : simulation_(simulation), settings_(settings) {
  // These are the only entries the map ever gets, and none is removed, so the later lookups with
  // at() find their placement.
  placements_["video"] = Placement{};
  placements_["rewardedVideo"] = Placement{.rewarded = true};
}

void SimulatedAdNetworkA::Initialize(std::string_view projectId, bool /*testMode*/, AdNetworkAListener& listener) {
  // The latest caller receives the load results, even when this call starts nothing new.
  listener_ = &listener;
  // Failed is let through, so a call with a project identifier can still succeed after one
  // without.
  if (state_ == State::Initializing || state_ == State::Initialized) return;
  if (projectId.empty()) {
    state_ = State::Failed;
    simulation_.Later(0, this, [this] {
      // listener_ is read when the event runs, so a listener forgotten in between is not called.
      if (listener_) listener_->OnInitializationFailed(AdNetworkAError::InvalidArgument, "no project identifier");
    });
    return;
  }
  state_ = State::Initializing;
  simulation_.Later(settings_.latency, this, [this] {
    state_ = State::Initialized;
    if (listener_) listener_->OnInitializationComplete();
    // Loads asked for during initialisation start now. A listener that calls Load from
    // OnInitializationComplete clears loadAsked on the way, so its placement is not started twice.
    for (auto& [id, placement] : placements_) {
      if (placement.loadAsked) StartLoad(id, placement);
    }
  });
}

void SimulatedAdNetworkA::Load(std::string_view placementId) {
  const std::string id(placementId);
  const auto it = placements_.find(id);
  if (it == placements_.end() || state_ == State::Idle || state_ == State::Failed) {
    // An unknown placement is reported as InvalidArgument whatever the state, even before
    // initialisation.
    const AdNetworkAError error = it == placements_.end() ? AdNetworkAError::InvalidArgument : AdNetworkAError::NotInitialized;
    simulation_.Later(0, this, [this, id, error] {
      if (listener_) listener_->OnPlacementFailedToLoad(id, error, "cannot load this placement");
    });
    return;
  }
  if (state_ == State::Initializing) {
    // This is a flag and not a count: several requests made while initialising lead to one load
    // and one answer.
    it->second.loadAsked = true;
    return;
  }
  StartLoad(id, it->second);
}

void SimulatedAdNetworkA::StartLoad(const std::string& id, Placement& placement) {
  placement.loadAsked = false;
  // The load under way answers this request as well.
  if (placement.loading) return;
  if (placement.loaded) {
    simulation_.Later(0, this, [this, id] {
      if (listener_) listener_->OnPlacementLoaded(id);
    });
    return;
  }
  placement.loading = true;
  // The outcome is drawn now and delivered after the latency. Failure is drawn first, and fill
  // only when there was none: with failure 0.1 and fill 0.9, about 10 loads in 100 fail, 81 bring
  // an advert and 9 find none.
  const bool failed = simulation_.Chance(settings_.failure);
  const bool filled = !failed && simulation_.Chance(settings_.fill);
  simulation_.Later(settings_.latency, this, [this, id, failed, filled] {
    Placement& p = placements_.at(id);
    // The placement is updated before the listener hears of it, so the listener may call Load or
    // Show from its callback.
    p.loading = false;
    p.loaded = filled;
    if (!listener_) return;
    if (filled) listener_->OnPlacementLoaded(id);
    else if (failed) listener_->OnPlacementFailedToLoad(id, AdNetworkAError::InternalError, "the network failed");
    else listener_->OnPlacementFailedToLoad(id, AdNetworkAError::NoFill, "no advert to serve");
  });
}

void SimulatedAdNetworkA::Show(std::string_view placementId, AdNetworkAListener& listener) {
  const std::string id(placementId);
  const auto it = placements_.find(id);
  // The event is scheduled in the listener's own name, so that Forget can drop it; it holds a bare
  // reference. `reported` is true only once a placement was found, so `it` is not read at the
  // map's end.
  const auto fail = [&](AdNetworkAError error, std::string message, bool reported) {
    simulation_.Later(0, &listener, [&listener, id, error, message] { listener.OnShowFailure(id, error, message); });
    if (reported) simulation_.Report({"A", AdvertKind(it->second.rewarded), id, "failed"});
  };
  if (it == placements_.end()) return fail(AdNetworkAError::InvalidArgument, "no such placement", false);
  if (!it->second.loaded) return fail(AdNetworkAError::NotReady, "the placement has not loaded", false);
  if (showing_ != 0) return fail(AdNetworkAError::InternalError, "another advert is on the screen", false);
  Placement& placement = it->second;
  // Shown or not, the loaded advert is used up.
  placement.loaded = false;
  if (simulation_.Chance(settings_.failure)) return fail(AdNetworkAError::InternalError, "the advert did not play", true);
  // Numbers start at 1, which leaves 0 to mean that nothing is showing.
  const std::uint64_t show = ++lastShow_;
  showing_ = show;
  showingPlacement_ = id;
  showListener_ = &listener;
  card_ = simulation_.OpenCard("Advert - network A - " + std::string(AdvertKind(placement.rewarded)),
                                [this, show] { End(show, ShowCompletionState::Skipped); });
  simulation_.Later(0, &listener, [&listener, id] { listener.OnShowStart(id); });
  // Rewarded videos run twice the set length: a setting of 15 gives 30, and a skip then falls
  // between 6 and 24.
  const double length = settings_.length * (placement.rewarded ? 2 : 1);
  if (placement.rewarded && simulation_.Chance(settings_.skip)) {
    simulation_.Later(simulation_.Uniform(0.2, 0.8) * length, this, [this, show] { End(show, ShowCompletionState::Skipped); });
  } else {
    simulation_.Later(length, this, [this, show] { End(show, ShowCompletionState::Completed); });
  }
}

void SimulatedAdNetworkA::End(std::uint64_t show, ShowCompletionState state) {
  // The card and the timer can both end a show. The first to come wins; the second no longer
  // matches showing_, even if another advert has started since.
  if (show != showing_) return;
  showing_ = 0;
  simulation_.CloseCard(card_);
  card_ = 0;
  const std::string id = showingPlacement_;
  const bool rewarded = placements_.at(id).rewarded;
  simulation_.Report({"A", AdvertKind(rewarded), id, state == ShowCompletionState::Completed ? "completed" : "skipped"});
  // A listener forgotten during the show gets no call, but the outcome above is still reported to
  // the simulation.
  AdNetworkAListener* listener = showListener_;
  showListener_ = nullptr;
  if (!listener) return;
  simulation_.Later(0, listener, [listener, id, state] { listener->OnShowComplete(id, state); });
}

// Has to be called before the listener is destroyed, because pointers and pending events refer to
// it. An advert on the screen plays on without it.
void SimulatedAdNetworkA::Forget(AdNetworkAListener& listener) {
  simulation_.DropEventsOf(&listener);
  if (listener_ == &listener) listener_ = nullptr;
  if (showListener_ == &listener) showListener_ = nullptr;
}

}  // namespace chicane::services
