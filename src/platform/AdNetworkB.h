#pragma once
// Ad network B as the game uses it: one interstitial and one rewarded video, each cached by
// the network at its default location and shown from the cache. Its notifications reach the
// subscribed listeners on the main thread, on a frame after the call that caused them.

#include <cstdint>

namespace chicane {

class AdNetworkBListener {
 public:
  virtual ~AdNetworkBListener() = default;

  virtual void OnInitialized(bool success) = 0;
  virtual void OnInterstitialDismissed() = 0;
  virtual void OnRewardedVideoDismissed() = 0;
  // Sent before the dismissal, and only when the video was watched to its end.
  virtual void OnRewardedVideoCompleted(std::int32_t amount) = 0;
};

class AdNetworkB {
 public:
  virtual ~AdNetworkB() = default;

  [[nodiscard]] virtual bool HasCachedInterstitial() const = 0;
  virtual void ShowInterstitial() = 0;
  // A request while one is on its way, or while one is cached, changes nothing.
  virtual void CacheInterstitial() = 0;
  [[nodiscard]] virtual bool HasCachedRewardedVideo() const = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void CacheRewardedVideo() = 0;

  virtual void Subscribe(AdNetworkBListener& listener) = 0;
  virtual void Unsubscribe(AdNetworkBListener& listener) = 0;
};

}  // namespace chicane
