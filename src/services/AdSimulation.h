#pragma once
// The two ad networks of one Device, simulated in the process: no ad network can be reached
// from here, so requests are answered by draws from the Device's own random source, after
// latencies counted on its frame clock, and an advert is a local card on the screen. Every
// notification goes out in frame step 1 of a later frame than the call that caused it, on
// the main thread, as a network's would.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/DeviceSystem.h"
#include "platform/Ref.h"
#include "services/AdSimulationSettings.h"
#include "services/AdvertReport.h"
#include "services/SimulatedAdNetworkA.h"
#include "services/SimulatedAdNetworkB.h"

namespace chicane::services {

class AdvertCard;

class AdSimulation final : public DeviceSystem {
 public:
  using Reporter = std::function<void(const AdvertReport&)>;

  AdSimulation(Runtime& runtime, const AdSimulationSettings& settings, std::uint64_t seed);

  // Gives `device` both simulated networks, seeded from its random source, or — with the
  // settings off — installs both networks as none and returns nullptr.
  static AdSimulation* Install(Device& device, const AdSimulationSettings& settings);

  // Told of every advert when it ends (or fails to show).
  void SetReporter(Reporter reporter) { reporter_ = std::move(reporter); }
  [[nodiscard]] SimulatedAdNetworkA& networkA() { return networkA_; }
  [[nodiscard]] SimulatedAdNetworkB& networkB() { return networkB_; }
  // An advert is on the screen, or a notification is still to come.
  [[nodiscard]] bool busy() const { return !events_.empty() || !cards_.empty(); }
  [[nodiscard]] bool showing() const { return !cards_.empty(); }

  // For the networks: `event` runs `seconds` from now on the frame clock, and never before
  // the next frame. `owner` tags it, so that an owner's events can be dropped together.
  void Later(double seconds, const void* owner, std::function<void()> event);
  void DropEventsOf(const void* owner);
  [[nodiscard]] bool Chance(double probability);
  [[nodiscard]] double Uniform(double low, double high);
  // Puts a card on the screen and returns its number; `onClose` runs if the player closes it.
  std::uint64_t OpenCard(const std::string& title, std::function<void()> onClose);
  void CloseCard(std::uint64_t card);
  void Report(AdvertReport report);

  void DeliverIncoming() override;
  // A scene that loads while an advert is up draws its own interface over the kept card: the
  // card is put on top again.
  void SceneLoaded() override;

 private:
  struct Event {
    double due = 0;               // unscaled frame-clock time
    std::int64_t notBefore = 0;   // frame count
    std::uint64_t order = 0;      // ties go in the order asked
    const void* owner = nullptr;
    std::function<void()> run;
  };

  Runtime& runtime_;
  std::mt19937_64 random_;
  std::vector<Event> events_;
  std::uint64_t nextOrder_ = 0;
  struct Card {
    std::uint64_t id = 0;
    std::string title;
    std::function<void()> onClose;
    Ref<AdvertCard> shown;
  };
  void Show(Card& card);
  std::vector<Card> cards_;
  std::uint64_t lastCard_ = 0;
  Reporter reporter_;
  SimulatedAdNetworkA networkA_;
  SimulatedAdNetworkB networkB_;
};

}  // namespace chicane::services
