/*
 * Plays the part of an advert network whose listeners share one list. The first Subscribe starts
 * initialisation, Cache fills a slot after the latency, Show empties it and puts up a card, and
 * End reports the outcome and notifies the listeners. Requests that cannot be met return silently.
 */
#include "services/SimulatedAdNetworkB.h"

#include <algorithm>

#include "services/AdSimulation.h"

namespace chicane::services {

SimulatedAdNetworkB::SimulatedAdNetworkB(AdSimulation& simulation, const SimulatedNetworkSettings& settings)
    : simulation_(simulation), settings_(settings) {}

template <typename Notify>
void SimulatedAdNetworkB::ToListeners(Notify notify) {
  // Listeners are read when the notification goes out, so one that left in between hears nothing.
  simulation_.Later(0, this, [this, notify] {
    // The loop walks a copy because a callback may subscribe or unsubscribe and so change
    // listeners_. The check against the live list skips a listener that an earlier callback
    // removed.
    const std::vector<AdNetworkBListener*> listeners = listeners_;
    for (AdNetworkBListener* l : listeners) {
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) notify(*l);
    }
  });
}

void SimulatedAdNetworkB::Subscribe(AdNetworkBListener& listener) {
  // A listener subscribed twice is kept once, so it hears each event once.
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
  if (initializing_ || initialized_) return;
  initializing_ = true;
  simulation_.Later(settings_.latency, this, [this] {
    initializing_ = false;
    initialized_ = true;
    const std::vector<AdNetworkBListener*> listeners = listeners_;
    for (AdNetworkBListener* l : listeners) {
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->OnInitialized(true);
    }
  });
}

// The list holds bare pointers, so a listener must unsubscribe before it is destroyed.
void SimulatedAdNetworkB::Unsubscribe(AdNetworkBListener& listener) { std::erase(listeners_, &listener); }

void SimulatedAdNetworkB::Cache(Slot& slot) {
  // A request made before initialisation is dropped, not remembered, so the game has to ask again.
  if (!initialized_ || slot.cached || slot.caching) return;
  slot.caching = true;
  const bool filled = !simulation_.Chance(settings_.failure) && simulation_.Chance(settings_.fill);
  // The slot is captured by reference: both slots are members and live as long as the network.
  simulation_.Later(settings_.latency, this, [&slot, filled] {
    slot.caching = false;
    slot.cached = filled;
  });
}

void SimulatedAdNetworkB::Show(Slot& slot, bool rewarded) {
  // While another advert is on the screen the cached one is kept, not used up.
  if (!slot.cached || showing_ != 0) return;
  slot.cached = false;
  const std::uint64_t show = ++lastShow_;
  showing_ = show;
  showingRewarded_ = rewarded;
  card_ = simulation_.OpenCard(std::string("Advert - network B - ") + AdvertKind(rewarded),
                                [this, show] { End(show, false); });
  const double length = settings_.length * (rewarded ? 2 : 1);
  if (rewarded && simulation_.Chance(settings_.skip)) {
    simulation_.Later(simulation_.Uniform(0.2, 0.8) * length, this, [this, show] { End(show, false); });
  } else {
    simulation_.Later(length, this, [this, show] { End(show, true); });
  }
}

void SimulatedAdNetworkB::End(std::uint64_t show, bool watched) {
  // The card and the timer both call End with the show's number; whichever comes second is turned
  // away here.
  if (show != showing_) return;
  showing_ = 0;
  simulation_.CloseCard(card_);
  card_ = 0;
  const bool rewarded = showingRewarded_;
  simulation_.Report({"B", AdvertKind(rewarded), "default", watched ? "completed" : "skipped"});
  if (!rewarded) {
    ToListeners([](AdNetworkBListener& l) { l.OnInterstitialDismissed(); });
    return;
  }
  // The completion is scheduled ahead of the dismissal. A video closed early schedules the
  // dismissal alone.
  if (watched) ToListeners([](AdNetworkBListener& l) { l.OnRewardedVideoCompleted(kRewardAmount); });
  ToListeners([](AdNetworkBListener& l) { l.OnRewardedVideoDismissed(); });
}

}  // namespace chicane::services
