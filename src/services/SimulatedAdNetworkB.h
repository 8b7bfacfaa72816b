#pragma once
// Network B, simulated: it initialises when the first listener subscribes, then caches one
// interstitial and one rewarded video on request. A cache request answers after the latency
// with an advert or, silently, with none (no fill or a failure): the game sees only whether
// one is cached. A rewarded video can be closed before its end, and then reports no completion.

#include <cstdint>
#include <vector>

#include "platform/AdNetworkB.h"
#include "services/AdSimulationSettings.h"

namespace chicane::services {

class AdSimulation;

class SimulatedAdNetworkB final : public AdNetworkB {
 public:
  // What a completed rewarded video reports as its reward.
  static constexpr std::int32_t kRewardAmount = 1;

  SimulatedAdNetworkB(AdSimulation& simulation, const SimulatedNetworkSettings& settings);

  [[nodiscard]] bool HasCachedInterstitial() const override { return interstitial_.cached; }
  void ShowInterstitial() override { Show(interstitial_, false); }
  void CacheInterstitial() override { Cache(interstitial_); }
  [[nodiscard]] bool HasCachedRewardedVideo() const override { return rewarded_.cached; }
  void ShowRewardedVideo() override { Show(rewarded_, true); }
  void CacheRewardedVideo() override { Cache(rewarded_); }
  void Subscribe(AdNetworkBListener& listener) override;
  void Unsubscribe(AdNetworkBListener& listener) override;

 private:
  struct Slot {
    bool cached = false;
    bool caching = false;
  };

  void Cache(Slot& slot);
  void Show(Slot& slot, bool rewarded);
  void End(std::uint64_t show, bool watched);
  template <typename Notify>
  void ToListeners(Notify notify);

  AdSimulation& simulation_;
  SimulatedNetworkSettings settings_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::vector<AdNetworkBListener*> listeners_;
  Slot interstitial_;
  Slot rewarded_;
  std::uint64_t showing_ = 0;  // the advert on the screen, 0 when none
  std::uint64_t lastShow_ = 0;
  bool showingRewarded_ = false;
  std::uint64_t card_ = 0;  // the card of the advert on the screen
};

}  // namespace chicane::services
