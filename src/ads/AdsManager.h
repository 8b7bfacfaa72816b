#pragma once
// The one ads scheduler of a running game. It comes with the first scene that holds it and
// is kept across every later scene load; a second one arriving with a reloaded scene removes
// itself at once. Interstitials come at the end of races, no more often than
// `delayBetweenAds`, alternating between network A (named placements, Google Play and App
// Store builds only) and network B (every build); rewarded videos pay the garage's free
// coins when watched to the end. Game code reaches it through Instance and skips the advert
// when there is none.

#include <cstdint>
#include <string>
#include <string_view>

#include "ads/Ads.h"
#include "ads/LoadRetry.h"
#include "ads/Location.h"
#include "ads/Market.h"
#include "platform/AdNetworkA.h"
#include "platform/AdNetworkB.h"
#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class Runtime;

class AdsManager : public Component, private AdNetworkAListener, private AdNetworkBListener {
 public:
  Market market = Market::GooglePlay;
  std::string networkAProjectId;
  std::string networkAZone = "video";
  std::string networkAZoneV4VC = "rewardedVideo";
  float delayBetweenAds = 60;  // seconds
  Ads curAdsId = Ads::NetworkA;      // tried first for the next interstitial
  Ads curAdsV4VCId = Ads::NetworkA;  // tried first for the next rewarded video
  float timeToShowAdsDelay = 0;      // seconds before an interstitial may come; 0: allowed
  // Network A holds a loaded placement: set when it loads, cleared when it is shown, since a
  // shown placement is used up until it loads again.
  bool networkAZoneIsReady = false;
  bool networkAZoneV4VCIsReady = false;

  static void Fields(auto& f) {
    f.Field("market", &AdsManager::market);
    f.Field("networkAProjectId", &AdsManager::networkAProjectId);
    f.Field("networkAZone", &AdsManager::networkAZone);
    f.Field("networkAZoneV4VC", &AdsManager::networkAZoneV4VC);
    f.Field("delayBetweenAds", &AdsManager::delayBetweenAds);
  }

  // The scheduler of this Device, or nullptr.
  [[nodiscard]] static AdsManager* Instance(Runtime& runtime);

  // An interstitial when the delay allows one; `loc` changes nothing.
  void ShowAds(Location loc);
  // True when a rewarded video started; false, with "Fail" in the log, when neither network
  // has one ready.
  bool ShowAdsReward();
  // The interstitial attempt itself, whatever the delay.
  void ShowThreeAdsType();
  [[nodiscard]] bool MarketUsingNetworkA() const;
  // A rewarded video is on the screen and has not paid yet.
  [[nodiscard]] bool rewardPending() const { return rewardPending_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] bool IsInstance();
  bool ShowNetworkA();
  bool ShowNetworkB();
  bool ShowNetworkAReward();
  bool ShowNetworkBReward();
  void RewardUser();
  void LoadNetworkA(std::string_view placementId);
  [[nodiscard]] LoadRetry* RetryOf(std::string_view placementId);
  void RetryNetworkB(LoadRetry& retry, float seconds, bool (AdNetworkB::*cached)() const, void (AdNetworkB::*cache)());
  void CacheInterstitialB();
  void CacheRewardedVideoB();

  void OnInitializationComplete() override;
  void OnInitializationFailed(AdNetworkAError error, std::string_view message) override;
  void OnPlacementLoaded(std::string_view placementId) override;
  void OnPlacementFailedToLoad(std::string_view placementId, AdNetworkAError error, std::string_view message) override;
  void OnShowFailure(std::string_view placementId, AdNetworkAError error, std::string_view message) override;
  void OnShowStart(std::string_view placementId) override;
  void OnShowClick(std::string_view placementId) override;
  void OnShowComplete(std::string_view placementId, ShowCompletionState state) override;

  void OnInitialized(bool success) override;
  void OnInterstitialDismissed() override;
  void OnRewardedVideoDismissed() override;
  void OnRewardedVideoCompleted(std::int32_t amount) override;

  AdNetworkA* networkA_ = nullptr;  // none on a Device without it, and never used in the Amazon build
  AdNetworkB* networkB_ = nullptr;
  bool subscribed_ = false;
  // Set when a rewarded video starts, cleared when it pays or ends: a video pays once, and a
  // completion that no started video explains pays nothing.
  bool rewardPending_ = false;
  LoadRetry retryZone_;
  LoadRetry retryZoneV4VC_;
  LoadRetry retryInterstitialB_;
  LoadRetry retryRewardedVideoB_;
};

}  // namespace chicane
