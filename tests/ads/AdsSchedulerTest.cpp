// The scheduler's decisions over the simulated networks on virtual time: the delay, the
// alternation between the networks, falling back to the other network, neither ready, the
// store build without network A, and rewarded videos paid once when watched to the end.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AdsRunAtStart.h"
#include "ads/AmazonSwitcher.h"
#include "AdsFixture.h"
#include "platform/Button.h"
#include "platform/LayoutRect.h"

namespace chicane::test {
namespace {

enum class Ask { Interstitial, RewardedVideo };

struct Request {
  double at;  // seconds of game time since launch
  Ask ask;
};

// One row of the decision table: what is asked of the scheduler and when, then everything the test
// compares afterwards. An empty `adverts` or `rewardStarted` is itself an expectation that nothing
// played or that no rewarded video was asked for.
struct SchedulerCase {
  const char* name;
  // In these tables 0 is Google Play, 1 is Amazon and 2 is the App Store. Only 1 must leave
  // network A uninitialised.
  std::int32_t market;
  std::string ads;                  // the --ads option over the fixture's settings
  std::vector<Request> requests;
  std::vector<std::string> adverts;  // as the networks report them, in order
  // Refused requests of both kinds count: with fill=0, two interstitials and one rewarded video
  // give 3. An interstitial held back by the delay gives none, as the 20 s request of the first
  // row shows.
  long fails;                        // "Fail" lines
  std::int32_t coins;                // paid by rewarded videos
  std::vector<bool> rewardStarted;   // ShowAdsReward's answers, in order
};

// Request times are absolute and must rise within a row, since the game is run forward to each
// one. They follow from the 60 s delay, of which a launch waits half. At 20 s about 10 s are left,
// so nothing shows; at 31 s the wait is over. That advert sets the delay back to 60, so the next
// is allowed from about 91 s: a request at 80 is ignored and one at 92 succeeds.
const SchedulerCase kSchedulerCases[] = {
    {"half the delay at launch: at 20 s nothing, at 31 s network A", 0, "",
     {{20, Ask::Interstitial}, {31, Ask::Interstitial}}, {"A interstitial completed"}, 0, 0, {}},
    {"a shown interstitial restarts the full delay", 0, "",
     {{31, Ask::Interstitial}, {80, Ask::Interstitial}, {92, Ask::Interstitial}},
     {"A interstitial completed", "B interstitial completed"}, 0, 0, {}},
    {"the networks alternate A, B, A, B", 0, "",
     {{31, Ask::Interstitial}, {95, Ask::Interstitial}, {160, Ask::Interstitial}, {225, Ask::Interstitial}},
     {"A interstitial completed", "B interstitial completed", "A interstitial completed", "B interstitial completed"},
     0, 0, {}},
    {"network A with nothing to show falls back to B", 0, "networkA.fill=0",
     {{31, Ask::Interstitial}, {95, Ask::Interstitial}},
     {"B interstitial completed", "B interstitial completed"}, 0, 0, {}},
    {"network B with nothing to show falls back to A", 0, "networkB.fill=0",
     {{31, Ask::Interstitial}, {95, Ask::Interstitial}},
     {"A interstitial completed", "A interstitial completed"}, 0, 0, {}},
    {"neither network ready: Fail, and the next end of a race tries again", 0, "fill=0",
     {{31, Ask::Interstitial}, {32, Ask::Interstitial}, {33, Ask::RewardedVideo}}, {}, 3, 0, {false}},
    {"the Amazon build uses network B alone", 1, "",
     {{31, Ask::Interstitial}, {95, Ask::Interstitial}, {100, Ask::RewardedVideo}},
     {"B interstitial completed", "B interstitial completed", "B rewarded video completed"}, 0, 1000, {true}},
    {"the App Store build uses both", 2, "",
     {{31, Ask::Interstitial}, {95, Ask::Interstitial}},
     {"A interstitial completed", "B interstitial completed"}, 0, 0, {}},
    {"a rewarded video watched to the end pays once", 0, "",
     {{5, Ask::RewardedVideo}}, {"A rewarded video completed"}, 0, 1000, {true}},
    {"a rewarded video closed before its end pays nothing", 0, "skip=1",
     {{5, Ask::RewardedVideo}, {30, Ask::RewardedVideo}},
     {"A rewarded video skipped", "B rewarded video skipped"}, 0, 0, {true, true}},
    {"rewarded videos alternate and neither wait for nor restart the delay", 0, "",
     {{5, Ask::RewardedVideo}, {20, Ask::RewardedVideo}, {31, Ask::Interstitial}},
     {"A rewarded video completed", "B rewarded video completed", "A interstitial completed"}, 0, 2000, {true, true}},
    {"with network A empty a rewarded video comes from B", 0, "networkA.fill=0",
     {{5, Ask::RewardedVideo}}, {"B rewarded video completed"}, 0, 1000, {true}},
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// so a failing case shows its name instead of a dump of the struct's bytes.
void PrintTo(const SchedulerCase& c, std::ostream* os) { *os << c.name; }

class SchedulerTest : public ::testing::TestWithParam<SchedulerCase> {};

// Each row gets a fresh fixture, so no delay, coins or network turn carries over from one row to
// the next.
TEST_P(SchedulerTest, Decides) {
  const SchedulerCase& c = GetParam();
  AdsFixture f(c.market);
  f.Simulate(c.ads);
  f.Load("Garage");
  std::vector<bool> started;
  for (const Request& r : c.requests) {
    f.RunUntil(r.at);
    // ShowAds is judged only by the adverts and "Fail" lines it leaves behind, while ShowAdsReward
    // also answers directly. `started` therefore has one entry per rewarded request, not per
    // request: the fill=0 row asks three times and expects a single false.
    if (r.ask == Ask::Interstitial) f.Ads().ShowAds(Location::MissionEnd);
    else started.push_back(f.Ads().ShowAdsReward());
  }
  // Long enough for the last advert to end and its notifications to arrive.
  f.RunUntil(f.Now() + 10);
  // Comparing the whole list catches an extra advert or a wrong order as well as a missing one.
  EXPECT_EQ(f.adverts, c.adverts);
  EXPECT_EQ(f.LogCount("Fail"), c.fails);
  EXPECT_EQ(f.Coins(), c.coins);
  EXPECT_EQ(started, c.rewardStarted);
  // The simulation has a network A object in every build, so the Amazon row has to check that the
  // scheduler never initialised it.
  EXPECT_EQ(f.simulation->networkA().initialized(), c.market != 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SchedulerTest, ::testing::ValuesIn(kSchedulerCases),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique within the suite. Every other
                           // character becomes '_', so "A, B" turns into "A__B". Two rows whose
                           // names differ only in punctuation would collide.
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

// Shows an advert first, so that the surviving scheduler has a state worth losing, then changes
// scene three times. The last change loads Menu over Menu, the case of a scene reloading itself.
TEST(SchedulerLifetime, SecondSchedulerOfAReloadedSceneRemovesItself) {
  AdsFixture f;
  f.Simulate();
  f.Load("Menu");
  AdsManager* first = &f.Ads();
  f.RunUntil(31);
  first->ShowAds(Location::MissionEnd);
  ASSERT_EQ(first->timeToShowAdsDelay, 60);
  for (const char* scene : {"Garage", "Menu", "Menu"}) {
    f.Load(scene);
    // The frames let a newly loaded scheduler run and remove itself before the schedulers are
    // counted.
    f.Frames(2);
    EXPECT_EQ(AdsManager::Instance(*f.t.device), first) << scene;
    EXPECT_EQ(f.t.device->scene().FindObjectsOfType<AdsManager>().size(), 1u) << scene;
  }
  // The first one kept its state: its delay went on counting, not restarted by a newcomer.
  EXPECT_LT(first->timeToShowAdsDelay, 60);
  // A fresh scheduler starts at half the delay, about 30, and would fail this bound, while the few
  // frames run since the show take far less than 10 s off the 60.
  EXPECT_GT(first->timeToShowAdsDelay, 50);
  f.RunUntil(f.Now() + 10);
  EXPECT_EQ(f.adverts, (std::vector<std::string>{"A interstitial completed"}));
}

// The scene is changed while the advert is up, so the card has to survive the load, stay on top of
// the new scene's objects, and still go away on time.
TEST(SchedulerLifetime, AdvertIsAFullScreenCardKeptAcrossLoadsForItsLength) {
  AdsFixture f;
  f.Simulate();
  f.Load("Menu");
  f.RunUntil(31);
  f.Ads().ShowAds(Location::MissionEnd);
  f.Frames(1);
  f.Load("Garage");
  f.Frames(1);
  ASSERT_TRUE(f.simulation->showing());
  GameObject* card = f.t.device->scene().Find("Advert");
  ASSERT_NE(card, nullptr);
  const auto* rect = card->GetComponent<LayoutRect>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->sizeDelta.x, 1280);
  EXPECT_EQ(rect->sizeDelta.y, 720);
  // Drawn over the scene that loaded under it: the last root object is the card.
  const GameObject* top = nullptr;
  // Children and destroyed objects are passed over, and each later match replaces the earlier one,
  // so `top` ends as the last living root.
  for (const auto& o : f.t.device->scene().objects()) {
    if (!o->IsDestroyed() && !o->transform().parent()) top = o.get();
  }
  EXPECT_EQ(top, card);
  // The advert was asked for at 31 s and is expected to last 3 s; the extra 0.2 s leaves room for
  // the frames around its end.
  f.RunUntil(31 + 3 + 0.2);
  EXPECT_FALSE(f.simulation->showing());
  EXPECT_EQ(f.t.device->scene().Find("Advert"), nullptr);
}

// ShowAdsReward answering true means only that a video started. The coins depend on how it ends,
// so the test waits for the notifications before it looks at them.
TEST(SchedulerLifetime, ClosingARewardedVideoSkipsItAndPaysNothing) {
  AdsFixture f;
  f.Simulate();
  f.Load("Garage");
  f.RunUntil(5);
  ASSERT_TRUE(f.Ads().ShowAdsReward());
  f.Frames(3);
  GameObject* close = f.t.device->scene().Find("Advert/Close");
  ASSERT_NE(close, nullptr);
  close->GetComponent<Button>()->Press();
  f.RunUntil(f.Now() + 10);
  EXPECT_EQ(f.adverts, (std::vector<std::string>{"A rewarded video skipped"}));
  EXPECT_EQ(f.Coins(), 0);
  EXPECT_EQ(f.LogCount("Show Complete: SKIPPED rewardedVideo"), 1);
}

// The expected `active` is true exactly when `isAmazon` equals "there is a scheduler and its
// market is 1". Without a scheduler the object is treated as in a build that is not Amazon's.
struct SwitcherCase {
  const char* name;
  bool scheduler;
  std::int32_t market;
  bool isAmazon;
  bool active;
};

TEST(AmazonSwitcherTest, ShowsItsObjectInItsBuildOnly) {
  const SwitcherCase cases[] = {
      {"Google Play, not for Amazon", true, 0, false, true}, {"Google Play, for Amazon", true, 0, true, false},
      {"Amazon, for Amazon", true, 1, true, true},          {"Amazon, not for Amazon", true, 1, false, false},
      {"App Store, not for Amazon", true, 2, false, true},  {"no scheduler, not for Amazon", false, 0, false, true},
      {"no scheduler, for Amazon", false, 0, true, false},
  };
  for (const SwitcherCase& c : cases) {
    AdsFixture f(c.market);
    f.Simulate();
    nlohmann::json objects = {{{"name", "Switched"},
                               {"components", {{{"type", "AmazonSwitcher"}, {"fields", {{"isAmazon", c.isAmazon}}}}}}}};
    // Menu's first object carries the scheduler, so it is borrowed here. It is listed after the
    // switched object, so the switcher is tested with the scheduler coming later in the scene.
    if (c.scheduler) objects.push_back(f.t.content.Scene("Menu")->root["objects"][0]);
    f.t.content.AddScene("Switch", {"Switch", {{"objects", objects}}});
    f.Load("Switch");
    f.Frames(1);
    GameObject* o = nullptr;
    for (const auto& obj : f.t.device->scene().objects()) {
      if (obj->name == "Switched") o = obj.get();
    }
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_EQ(o->activeSelf(), c.active) << c.name;
  }
}

// The Start scene holds only the component under test, so the scheduler it asks is the one kept
// from Menu, which must be loaded first. At 10 s about 20 s of the launch wait remain; at 31 s
// none do. The held-back first try must not log "Fail".
TEST(AdsRunAtStartTest, TriesAnInterstitialWhenTheDelayAllowsOne) {
  AdsFixture f;
  f.Simulate();
  f.t.content.AddScene("Start", {"Start", {{"objects", {{{"name", "Run"}, {"components", {{{"type", "AdsRunAtStart"}}}}}}}}});
  f.Load("Menu");
  f.RunUntil(10);
  f.Load("Start");  // the delay is still running: nothing
  f.RunUntil(31);
  f.Load("Start");  // allowed now: network A
  f.RunUntil(45);
  EXPECT_EQ(f.adverts, (std::vector<std::string>{"A interstitial completed"}));
  EXPECT_EQ(f.LogCount("Fail"), 0);
}

}  // namespace
}  // namespace chicane::test
