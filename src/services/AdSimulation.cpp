/*
 * Keeps two lists: callbacks waiting for their time, and adverts on the screen. Later queues a
 * callback and DeliverIncoming runs it once both its time and its frame have come, while OpenCard,
 * CloseCard and SceneLoaded keep the drawn cards in step with their list. Chance and Uniform draw
 * from one shared generator, so for a given seed the order of the calls shapes the results.
 */
#include "services/AdSimulation.h"

#include <algorithm>

#include "platform/DeviceRandom.h"
#include "services/AdvertCard.h"

namespace chicane::services {

AdSimulation::AdSimulation(Runtime& runtime, const AdSimulationSettings& settings, std::uint64_t seed)
    : runtime_(runtime), random_(seed), networkA_(*this, settings.networkA), networkB_(*this, settings.networkB) {}

AdSimulation* AdSimulation::Install(Device& device, const AdSimulationSettings& settings) {
  if (!settings.enabled) {
    device.services().Provide<AdNetworkA>(nullptr);
    device.services().Provide<AdNetworkB>(nullptr);
    return nullptr;
  }
  auto simulation = std::make_unique<AdSimulation>(device, settings, DeviceRandom::Of(device).Derive("ads"));
  // Taken before the move, which hands over the pointer and leaves the object where it is.
  AdSimulation& installed = *simulation;
  device.AddSystem(std::move(simulation));
  device.services().Provide<AdNetworkA>(&installed.networkA());
  device.services().Provide<AdNetworkB>(&installed.networkB());
  return &installed;
}

void AdSimulation::Later(double seconds, const void* owner, std::function<void()> event) {
  const FrameClock& clock = runtime_.time();
  // Asked for in frame 10 with no delay, an event runs in frame 11 at the earliest.
  events_.push_back({clock.unscaledTime + std::max(0.0, seconds), clock.frameCount + 1, nextOrder_++, owner,
                     std::move(event)});
}

void AdSimulation::DropEventsOf(const void* owner) {
  std::erase_if(events_, [owner](const Event& e) { return e.owner == owner; });
}

// The distribution is defined only for probabilities from 0 to 1, hence the clamp.
bool AdSimulation::Chance(double probability) { return std::bernoulli_distribution(std::clamp(probability, 0.0, 1.0))(random_); }

double AdSimulation::Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

std::uint64_t AdSimulation::OpenCard(const std::string& title, std::function<void()> onClose) {
  cards_.push_back({++lastCard_, title, std::move(onClose), {}});
  Show(cards_.back());
  return lastCard_;
}

void AdSimulation::Show(Card& card) {
  if (AdvertCard* old = card.shown.get()) old->Remove();
  // The callback holds the card's number, not a reference, because cards_ moves its elements as it
  // grows and shrinks.
  card.shown = &AdvertCard::Open(runtime_.scene(), card.title, [this, id = card.id] {
    const auto it = std::find_if(cards_.begin(), cards_.end(), [id](const Card& c) { return c.id == id; });
    if (it == cards_.end()) return;
    // Run from a copy, since the callback may call CloseCard, which erases the entry that holds
    // it.
    const std::function<void()> close = it->onClose;
    close();
  });
}

void AdSimulation::CloseCard(std::uint64_t card) {
  const auto it = std::find_if(cards_.begin(), cards_.end(), [card](const Card& c) { return c.id == card; });
  if (it == cards_.end()) return;
  // Remove clears the drawn card's callback, so closing from here does not run onClose.
  if (AdvertCard* shown = it->shown.get()) shown->Remove();
  cards_.erase(it);
}

void AdSimulation::SceneLoaded() {
  for (Card& card : cards_) Show(card);
}

void AdSimulation::Report(AdvertReport report) {
  runtime_.log().Write(report.Line());
  if (reporter_) reporter_(report);
}

void AdSimulation::DeliverIncoming() {
  const FrameClock& clock = runtime_.time();
  // An event may ask for more; those wait for their own frame.
  std::vector<Event> due;
  // Due events leave the queue before the first one runs, because a running event may call Later
  // and so change events_ during the loop.
  for (auto it = events_.begin(); it != events_.end();) {
    if (it->notBefore <= clock.frameCount && it->due <= clock.unscaledTime) {
      due.push_back(std::move(*it));
      it = events_.erase(it);
    } else {
      ++it;
    }
  }
  // std::sort does not keep equal elements in place, so `order` settles ties: of two events due at
  // 4.0, number 7 runs before number 8.
  std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Event& e : due) e.run();
}

}  // namespace chicane::services
