// What the scheduler does beyond the plain rules, against scripted networks: a shown
// placement is used up until it loads again, a failed show gives the delay back, an empty
// network is asked again with a growing wait, and a rewarded video pays once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/LoadRetry.h"
#include "AdsFixture.h"

namespace chicane::test {
namespace {

// The networks outlive the Device, whose scheduler still talks to them as it ends.
struct ScriptedNetworks {
  ScriptedNetworkA a;
  ScriptedNetworkB b;
};

struct Scripted : ScriptedNetworks, AdsFixture {
  Scripted() {
    Script(a, b);
    Load("Garage");
    Frames(1);
  }
  AdNetworkAListener& A() {
    EXPECT_NE(a.listener, nullptr);
    return *a.listener;
  }
  AdNetworkBListener& B() {
    EXPECT_EQ(b.listeners.size(), 1u);
    return *b.listeners.front();
  }
};

TEST(AdsMends, StartInitialisesNetworkAAndLoadsBothPlacements) {
  Scripted s;
  EXPECT_EQ(s.a.calls, (std::vector<std::string>{"Initialize p", "Load video", "Load rewardedVideo"}));
  EXPECT_NEAR(s.Ads().timeToShowAdsDelay, 30, 0.05);  // half the delay, less the first frame
}

TEST(AdsMends, ShownPlacementIsNotReadyUntilItLoadsAgain) {
  Scripted s;
  s.A().OnPlacementLoaded("video");
  s.RunUntil(31);
  s.Ads().ShowAds(Location::MissionEnd);
  EXPECT_EQ(s.a.Count("Show video"), 1);
  EXPECT_FALSE(s.Ads().networkAZoneIsReady);
  // The next attempt, a delay later, must not show the used-up placement again.
  s.A().OnShowComplete("video", ShowCompletionState::Completed);
  EXPECT_EQ(s.a.Count("Load video"), 2);
  s.RunUntil(95);
  s.Ads().curAdsId = Ads::NetworkA;
  s.Ads().ShowAds(Location::MissionEnd);
  EXPECT_EQ(s.a.Count("Show video"), 1);
  EXPECT_EQ(s.LogCount("Fail"), 1);
  s.A().OnPlacementLoaded("video");
  s.Ads().ShowAds(Location::MissionEnd);
  EXPECT_EQ(s.a.Count("Show video"), 2);
}

TEST(AdsMends, FailedShowGivesTheDelayBackAndReloads) {
  Scripted s;
  s.A().OnPlacementLoaded("video");
  s.b.interstitial = true;
  s.RunUntil(31);
  s.Ads().ShowAds(Location::MissionEnd);
  ASSERT_EQ(s.Ads().timeToShowAdsDelay, 60);
  s.Frames(1);
  s.A().OnShowFailure("video", AdNetworkAError::InternalError, "did not play");
  EXPECT_EQ(s.Ads().timeToShowAdsDelay, 0);
  EXPECT_EQ(s.a.Count("Load video"), 2);
  // Nothing was seen: the next end of a race shows network B's at once.
  s.Ads().ShowAds(Location::MissionEnd);
  EXPECT_EQ(s.b.Count("ShowInterstitial"), 1);
  EXPECT_EQ(s.Ads().timeToShowAdsDelay, 60);
}

TEST(AdsMends, RetryDelayDoublesToAnUpperBound) {
  const std::pair<std::int32_t, float> cases[] = {{1, 5}, {2, 10}, {3, 20}, {4, 40}, {6, 160}, {7, 300}, {50, 300}};
  for (const auto& [failures, seconds] : cases) EXPECT_EQ(LoadRetryDelay(failures), seconds) << failures;
}

TEST(AdsMends, EmptyPlacementIsLoadedAgainAfterAGrowingWait) {
  Scripted s;
  const double start = s.Now();
  // Each empty answer comes right after the request; the waits before the requests grow.
  std::vector<double> waits;
  double asked = start;
  for (int i = 0; i < 3; ++i) {
    const long before = s.a.Count("Load video");
    s.A().OnPlacementFailedToLoad("video", AdNetworkAError::NoFill, "no advert");
    while (s.a.Count("Load video") == before) s.Frames(1);
    waits.push_back(s.Now() - asked);
    asked = s.Now();
  }
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_NEAR(waits[0], 5, 0.1);
  EXPECT_NEAR(waits[1], 10, 0.1);
  EXPECT_NEAR(waits[2], 20, 0.1);
  // An advert at last: the next empty answer starts again from the shortest wait.
  s.A().OnPlacementLoaded("video");
  EXPECT_TRUE(s.Ads().networkAZoneIsReady);
  const long before = s.a.Count("Load video");
  s.A().OnPlacementFailedToLoad("video", AdNetworkAError::NoFill, "no advert");
  const double failedAt = s.Now();
  while (s.a.Count("Load video") == before) s.Frames(1);
  EXPECT_NEAR(s.Now() - failedAt, 5, 0.1);
  // The other placement was never refused, so it was never asked again.
  EXPECT_EQ(s.a.Count("Load rewardedVideo"), 1);
}

TEST(AdsMends, NetworkBWithoutAnAdvertIsAskedAgainWithAGrowingWait) {
  Scripted s;
  s.B().OnInitialized(true);
  EXPECT_EQ(s.b.Count("CacheInterstitial"), 1);
  EXPECT_EQ(s.b.Count("CacheRewardedVideo"), 1);
  // Never cached: asked again 5 s later, then after 5, 10, 20 s more.
  const double start = s.Now();
  std::vector<double> asked;
  while (asked.size() < 4) {
    const long before = s.b.Count("CacheInterstitial");
    s.Frames(1);
    if (s.b.Count("CacheInterstitial") > before) asked.push_back(s.Now() - start);
  }
  EXPECT_NEAR(asked[0], 5, 0.1);
  EXPECT_NEAR(asked[1], 10, 0.1);
  EXPECT_NEAR(asked[2], 20, 0.1);
  EXPECT_NEAR(asked[3], 40, 0.1);
  // Cached at last: no more requests.
  s.b.interstitial = true;
  const long cached = s.b.Count("CacheInterstitial");
  s.RunUntil(s.Now() + 200);
  EXPECT_EQ(s.b.Count("CacheInterstitial"), cached);
}

struct PayCase {
  const char* name;
  bool networkA;                      // the video comes from network A, else from B
  std::vector<std::string> notices;   // what the network then says
  std::int32_t coins;
};

TEST(AdsMends, RewardedVideoPaysOnceAndOnlyWhenWatchedToTheEnd) {
  const PayCase cases[] = {
      {"A completed", true, {"complete"}, 1000},
      {"A completed twice", true, {"complete", "complete"}, 1000},
      {"A skipped", true, {"skip"}, 0},
      {"A neither skipped nor completed", true, {"unknown"}, 0},
      {"A failed to show, then a stray completion", true, {"fail", "complete"}, 0},
      {"B completed then dismissed", false, {"completed", "dismissed"}, 1000},
      {"B completed twice", false, {"completed", "completed", "dismissed"}, 1000},
      {"B dismissed before its end", false, {"dismissed"}, 0},
      {"B dismissed, then a stray completion", false, {"dismissed", "completed"}, 0},
  };
  for (const PayCase& c : cases) {
    Scripted s;
    s.B().OnInitialized(true);
    if (c.networkA) {
      s.A().OnPlacementLoaded("rewardedVideo");
    } else {
      s.Ads().curAdsV4VCId = Ads::NetworkB;
      s.b.rewardedVideo = true;
    }
    ASSERT_TRUE(s.Ads().ShowAdsReward()) << c.name;
    EXPECT_EQ(s.a.Count("Show rewardedVideo") + s.b.Count("ShowRewardedVideo"), 1) << c.name;
    for (const std::string& n : c.notices) {
      s.Frames(1);
      if (n == "complete") s.A().OnShowComplete("rewardedVideo", ShowCompletionState::Completed);
      if (n == "skip") s.A().OnShowComplete("rewardedVideo", ShowCompletionState::Skipped);
      if (n == "unknown") s.A().OnShowComplete("rewardedVideo", ShowCompletionState::Unknown);
      if (n == "fail") s.A().OnShowFailure("rewardedVideo", AdNetworkAError::InternalError, "did not play");
      if (n == "completed") s.B().OnRewardedVideoCompleted(1);
      if (n == "dismissed") s.B().OnRewardedVideoDismissed();
    }
    EXPECT_EQ(s.Coins(), c.coins) << c.name;
    EXPECT_FALSE(s.Ads().rewardPending()) << c.name;
  }
}

TEST(AdsMends, RewardedVideoCompletedOutsideTheGaragePaysNothing) {
  Scripted s;
  s.A().OnPlacementLoaded("rewardedVideo");
  ASSERT_TRUE(s.Ads().ShowAdsReward());
  s.Load("Menu");
  s.Frames(1);
  s.A().OnShowComplete("rewardedVideo", ShowCompletionState::Completed);
  s.Load("Garage");
  EXPECT_EQ(s.Coins(), 0);
  EXPECT_EQ(s.a.Count("Load rewardedVideo"), 2);
}

}  // namespace
}  // namespace chicane::test
