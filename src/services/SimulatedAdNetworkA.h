#pragma once
// Network A, simulated: a project with two placements, "video" (interstitials) and
// "rewardedVideo" (rewarded videos). A load answers after the latency with an advert, no fill
// or a failure; a shown placement is used up until it loads again; a show can fail; a
// rewarded video can be closed before its end.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/AdNetworkA.h"
#include "services/AdSimulationSettings.h"

namespace chicane::services {

class AdSimulation;

class SimulatedAdNetworkA final : public AdNetworkA {
 public:
  SimulatedAdNetworkA(AdSimulation& simulation, const SimulatedNetworkSettings& settings);

  void Initialize(std::string_view projectId, bool testMode, AdNetworkAListener& listener) override;
  void Load(std::string_view placementId) override;
  void Show(std::string_view placementId, AdNetworkAListener& listener) override;
  void Forget(AdNetworkAListener& listener) override;

  [[nodiscard]] bool initialized() const { return state_ == State::Initialized; }

 private:
  enum class State : std::uint8_t { Idle, Initializing, Initialized, Failed };
  struct Placement {
    bool rewarded = false;
    bool loading = false;
    bool loaded = false;
    bool loadAsked = false;  // asked before initialisation completed: loads when it does
  };

  void StartLoad(const std::string& id, Placement& placement);
  void End(std::uint64_t show, ShowCompletionState state);

  AdSimulation& simulation_;
  SimulatedNetworkSettings settings_;
  State state_ = State::Idle;
  AdNetworkAListener* listener_ = nullptr;      // initialisation and loads
  AdNetworkAListener* showListener_ = nullptr;  // the show on the screen
  std::map<std::string, Placement, std::less<>> placements_;
  // The advert on the screen: its number (0 when none), placement and card.
  std::uint64_t showing_ = 0;
  std::uint64_t lastShow_ = 0;
  std::string showingPlacement_;
  std::uint64_t card_ = 0;  // the card of the advert on the screen
};

}  // namespace chicane::services
