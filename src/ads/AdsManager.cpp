/*
 * Decides when an advert may show and which of two networks supplies it, and keeps both stocked.
 * Update counts down the interstitial delay and the retry timers. ShowAds and ShowAdsReward try
 * the preferred network, fall back to the other, and afterwards prefer the one that did not show.
 * The networks answer through the listener methods, which mark placements ready, ask for
 * replacements and settle the reward. Awake has to claim the singleton and find the networks
 * first, since OnEnable and Start depend on both.
 */
#include "ads/AdsManager.h"

#include <algorithm>

#include "ads/FreeCoinsReceiver.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"

namespace chicane {

AdsManager* AdsManager::Instance(Runtime& runtime) { return runtime.singletons().Get<AdsManager>(); }

bool AdsManager::IsInstance() { return Instance(runtime()) == this; }

void AdsManager::Awake() {
  // With a scheduler already registered, this one is the duplicate. It returns before its network
  // pointers are set, so its OnEnable, OnDisable and OnDestroy find null and leave the first
  // scheduler's registrations alone.
  if (Instance(runtime())) {
    runtime().scene().Destroy(gameObject());
    return;
  }
  runtime().scene().KeepAcrossLoads(gameObject());
  runtime().singletons().Set(this);
  networkA_ = runtime().services().Find<AdNetworkA>();
  networkB_ = runtime().services().Find<AdNetworkB>();
}

void AdsManager::OnEnable() {
  // `subscribed_` pairs each Subscribe with one Unsubscribe, however often the component is
  // switched on and off.
  if (!networkB_ || subscribed_ || !IsInstance()) return;
  networkB_->Subscribe(*this);
  subscribed_ = true;
}

void AdsManager::OnDisable() {
  if (!networkB_ || !subscribed_) return;
  networkB_->Unsubscribe(*this);
  subscribed_ = false;
}

void AdsManager::OnDestroy() {
  if (networkA_) networkA_->Forget(*this);
}

void AdsManager::Start() {
  if (!IsInstance()) return;
  if (MarketUsingNetworkA()) {
    networkA_->Initialize(networkAProjectId, false, *this);
    LoadNetworkA(networkAZone);
    LoadNetworkA(networkAZoneV4VC);
  }
  // Network B caches once it reports its initialisation; should that report never come, or
  // come before this scheduler listened, the retries below ask for the adverts anyway.
  if (networkB_) {
    retryInterstitialB_.Watch();
    retryRewardedVideoB_.Watch();
  }
  // The first interstitial waits half the usual gap: 30 s with the default of 60.
  timeToShowAdsDelay = delayBetweenAds * 0.5f;
}

void AdsManager::Update() {
  const float dt = runtime().time().deltaTime;
  // Clamped so that the countdown lands on exactly 0, which ShowAds tests with ==: 0.01 s left and
  // a 0.016 s frame give 0, not -0.006.
  if (timeToShowAdsDelay > 0) timeToShowAdsDelay = std::max(0.0f, timeToShowAdsDelay - dt);
  // Due switches its timer off when it fires; for network A only another reported load failure
  // arms it again.
  if (retryZone_.Due(dt)) LoadNetworkA(networkAZone);
  if (retryZoneV4VC_.Due(dt)) LoadNetworkA(networkAZoneV4VC);
  if (networkB_) {
    RetryNetworkB(retryInterstitialB_, dt, &AdNetworkB::HasCachedInterstitial, &AdNetworkB::CacheInterstitial);
    RetryNetworkB(retryRewardedVideoB_, dt, &AdNetworkB::HasCachedRewardedVideo, &AdNetworkB::CacheRewardedVideo);
  }
}

void AdsManager::RetryNetworkB(LoadRetry& retry, float seconds, bool (AdNetworkB::*cached)() const,
                               void (AdNetworkB::*cache)()) {
  if (!retry.Due(seconds)) return;
  // Network B says nothing of an empty answer: still nothing cached by now is one.
  if ((networkB_->*cached)()) {
    retry.Succeeded();
    return;
  }
  // Counting the failure also restarts the timer. After the first 5 s from Watch, the waits are 5,
  // 10 and 20 s while nothing is cached.
  retry.Failed();
  (networkB_->*cache)();
}

bool AdsManager::MarketUsingNetworkA() const {
  return networkA_ && (market == Market::GooglePlay || market == Market::AppStore);
}

void AdsManager::ShowAds(Location /*loc*/) {
  if (timeToShowAdsDelay == 0) ShowThreeAdsType();
}

void AdsManager::ShowThreeAdsType() {
  // The || stops at the first network that shows, so one call gives at most one advert. NetworkC,
  // set after network A has shown, is not NetworkA and so puts network B first.
  const bool shown = curAdsId == Ads::NetworkA ? (ShowNetworkA() || ShowNetworkB()) : (ShowNetworkB() || ShowNetworkA());
  if (!shown) runtime().log().Write("Fail");
}

bool AdsManager::ShowNetworkA() {
  if (!MarketUsingNetworkA() || !networkAZoneIsReady) return false;
  networkAZoneIsReady = false;
  networkA_->Show(networkAZone, *this);
  curAdsId = Ads::NetworkC;
  timeToShowAdsDelay = delayBetweenAds;
  return true;
}

bool AdsManager::ShowNetworkB() {
  if (!networkB_ || !networkB_->HasCachedInterstitial()) return false;
  networkB_->ShowInterstitial();
  curAdsId = Ads::NetworkA;
  timeToShowAdsDelay = delayBetweenAds;
  return true;
}

// Rewarded videos neither wait for the interstitial delay nor restart it, and they alternate by
// their own preference, `curAdsV4VCId`.
bool AdsManager::ShowAdsReward() {
  const bool shown = curAdsV4VCId == Ads::NetworkA ? (ShowNetworkAReward() || ShowNetworkBReward())
                                                   : (ShowNetworkBReward() || ShowNetworkAReward());
  if (!shown) runtime().log().Write("Fail");
  return shown;
}

bool AdsManager::ShowNetworkAReward() {
  if (!MarketUsingNetworkA() || !networkAZoneV4VCIsReady) return false;
  networkAZoneV4VCIsReady = false;
  // Set before Show, so that a completion reported from inside that call would still find a reward
  // owed.
  rewardPending_ = true;
  networkA_->Show(networkAZoneV4VC, *this);
  curAdsV4VCId = Ads::NetworkC;
  return true;
}

bool AdsManager::ShowNetworkBReward() {
  if (!networkB_ || !networkB_->HasCachedRewardedVideo()) return false;
  rewardPending_ = true;
  networkB_->ShowRewardedVideo();
  curAdsV4VCId = Ads::NetworkA;
  return true;
}

void AdsManager::RewardUser() {
  if (!rewardPending_) return;
  // Cleared before paying, so a second completion of the same video stops at the check above. The
  // reward is used up even when the scene has no receiver.
  rewardPending_ = false;
  if (auto* garage = runtime().scene().FindObjectOfType<FreeCoinsReceiver>()) garage->FreeCoinsReward();
}

void AdsManager::LoadNetworkA(std::string_view placementId) {
  if (MarketUsingNetworkA()) networkA_->Load(placementId);
}

// Null for a placement that is neither configured zone; the load callbacks then touch no timer.
LoadRetry* AdsManager::RetryOf(std::string_view placementId) {
  if (placementId == networkAZone) return &retryZone_;
  if (placementId == networkAZoneV4VC) return &retryZoneV4VC_;
  return nullptr;
}

void AdsManager::OnInitializationComplete() {
  runtime().log().Write("Init Success");
}

void AdsManager::OnInitializationFailed(AdNetworkAError error, std::string_view message) {
  runtime().log().Write("Init Failed: [" + std::string(Name(error)) + "]: " + std::string(message));
}

void AdsManager::OnPlacementLoaded(std::string_view placementId) {
  runtime().log().Write("Load Success: " + std::string(placementId));
  if (placementId == networkAZone) networkAZoneIsReady = true;
  else if (placementId == networkAZoneV4VC) networkAZoneV4VCIsReady = true;
  if (LoadRetry* retry = RetryOf(placementId)) retry->Succeeded();
}

void AdsManager::OnPlacementFailedToLoad(std::string_view placementId, AdNetworkAError error,
                                         std::string_view message) {
  runtime().log().Write("Load Failed: [" + std::string(Name(error)) + ":" + std::string(placementId) + "] " +
                        std::string(message));
  // Arms the timer that Update polls: the first failure in a row waits 5 s, the third 20 s.
  if (LoadRetry* retry = RetryOf(placementId)) retry->Failed();
}

void AdsManager::OnShowFailure(std::string_view placementId, AdNetworkAError error, std::string_view message) {
  runtime().log().Write("Show Failure: [" + std::string(Name(error)) + ":" + std::string(placementId) + "] " +
                        std::string(message));
  // Nothing was watched: the interstitial delay goes back to allowing one, no reward is
  // owed, and the placement, used up by the attempt, loads again.
  if (placementId == networkAZone) {
    timeToShowAdsDelay = 0;
    LoadNetworkA(networkAZone);
  } else if (placementId == networkAZoneV4VC) {
    rewardPending_ = false;
    LoadNetworkA(networkAZoneV4VC);
  }
}

void AdsManager::OnShowStart(std::string_view placementId) {
  runtime().log().Write("Show Start: " + std::string(placementId));
}

void AdsManager::OnShowClick(std::string_view placementId) {
  runtime().log().Write("Show Click: " + std::string(placementId));
}

void AdsManager::OnShowComplete(std::string_view placementId, ShowCompletionState state) {
  runtime().log().Write("Show Complete: " + std::string(Name(state)) + " " + std::string(placementId));
  if (placementId == networkAZone) {
    LoadNetworkA(networkAZone);
  } else if (placementId == networkAZoneV4VC) {
    // RewardUser pays only while the flag is set, so it has to run before the flag is cleared. Any
    // other end state pays nothing and just drops the reward.
    if (state == ShowCompletionState::Completed) RewardUser();
    rewardPending_ = false;
    LoadNetworkA(networkAZoneV4VC);
  }
}

void AdsManager::OnInitialized(bool success) {
  runtime().log().Write(std::string("Network B initialized: ") + (success ? "true" : "false"));
  if (!success) return;
  CacheRewardedVideoB();
  CacheInterstitialB();
}

void AdsManager::OnInterstitialDismissed() {
  runtime().log().Write("Network B interstitial dismissed");
  CacheInterstitialB();
}

void AdsManager::OnRewardedVideoDismissed() {
  runtime().log().Write("Network B rewarded video dismissed");
  // Drops the reward of a video closed early; a completion has to arrive before this to be paid.
  rewardPending_ = false;
  CacheRewardedVideoB();
}

void AdsManager::OnRewardedVideoCompleted(std::int32_t amount) {
  runtime().log().Write("Network B rewarded video completed: " + std::to_string(amount));
  RewardUser();
}

// The callers are network B's callbacks, and OnEnable subscribes only when the pointer is set,
// hence no null check.
void AdsManager::CacheInterstitialB() {
  networkB_->CacheInterstitial();
  // Watch counts no failure: with none so far, Update looks again in 5 s and resets the timer if
  // the advert is in.
  retryInterstitialB_.Watch();
}

void AdsManager::CacheRewardedVideoB() {
  networkB_->CacheRewardedVideo();
  retryRewardedVideoB_.Watch();
}

}  // namespace chicane
