// The games-service client's own rules: float scores, screens asked for before the sign-in,
// the explored-tracks achievement, the client kept across scene loads.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GamesPlayers.h"
#include "platform/SocialIds.h"
#include "social/CheckExploredTracks.h"

namespace chicane::test {
namespace {

using namespace SocialIds;

// The expected value also picks the log checks: from 0 up, one successful report must be logged,
// while -1 means that no report line may appear at all.
struct FloatCase {
  float value;
  std::int64_t posted;  // -1: nothing posted
};

class FloatScores : public GamesPlayers, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatScores, AreTruncatedTowardsZeroAndNothingThatIsNoFiniteScoreIsPosted) {
  Device& d = Add("Alex");
  ASSERT_TRUE(SignedIn(d));
  // Cleared after the sign-in, so that the line count below covers this one report only.
  d.log().Clear();
  Social(d)->ReportScore(leaderboard_total_mileage, GetParam().value);
  // Two steps leave time for the report to go out and for its result to be logged before both are
  // checked.
  Step();
  Step();
  EXPECT_EQ(BestOf(AccountOf(d), leaderboard_total_mileage), GetParam().posted);
  const std::string line = "Report score " + std::to_string(GetParam().posted) + " of leaderboard " +
                           leaderboard_total_mileage + " - result:true";
  // Zero counts as posted: 0.99 is cut to 0 and still has to reach the leaderboard, so the test is
  // for 0 or more, not for a nonzero score.
  EXPECT_EQ(d.log().Contains(line), GetParam().posted >= 0);
  // Matches the start of the line only, so a report that was sent and refused would be counted
  // too.
  const auto reports = std::count_if(d.log().Lines().begin(), d.log().Lines().end(),
                                     [](const std::string& l) { return l.starts_with("Report score "); });
  EXPECT_EQ(reports, GetParam().posted < 0 ? 0 : 1) << "a dropped score is not even sent";
}

// 1e30 is finite but far above the largest 64-bit integer, about 9.2e18, so it has no whole-number
// score and is dropped like NaN and infinity.
INSTANTIATE_TEST_SUITE_P(Table, FloatScores,
                         ::testing::Values(FloatCase{1234.9f, 1234}, FloatCase{0.99f, 0}, FloatCase{10.5f, 10},
                                           FloatCase{std::numeric_limits<float>::quiet_NaN(), -1},
                                           FloatCase{std::numeric_limits<float>::infinity(), -1},
                                           FloatCase{1e30f, -1}));

// Which store builds start the client: the first market's alone, and none without an ads
// scheduler to say which build it is.
TEST_F(GamesPlayers, OnlyTheFirstMarketsBuildStartsTheClient) {
  for (const Market market : {Market::GooglePlay, Market::Amazon, Market::AppStore}) {
    Device& d = Add("Alex", true, {}, nullptr, market);
    const bool starts = market == Market::GooglePlay;
    // For the other two markets the wait is expected to run out: a false result here is the pass,
    // and it shows that no late sign-in happens within the limit.
    EXPECT_EQ(StepUntil([&] { return Service(d).IsSignedIn(); }, 20), starts) << static_cast<int>(market);
    EXPECT_EQ(Social(d) != nullptr, starts);
  }
  // No market is given here, in contrast to the three devices above, so neither a client nor a
  // sign-in may appear.
  Device& bare = Add("Bo", true, {}, nullptr, std::nullopt);
  Step();
  EXPECT_EQ(Social(bare), nullptr);
  EXPECT_FALSE(Service(bare).IsSignedIn());
}

TEST_F(GamesPlayers, ReportsWhileSignedOutAreDroppedWithoutALine) {
  Device& d = Add("Alex", false);
  Step();
  Social(d)->UnlockAchievement(achievement_first_win);
  Social(d)->ReportScore(leaderboard_race_count, std::int64_t{3});
  Social(d)->IncrementAchievement(achievement_win_5_times, 1, 5);
  Step();
  Step();
  // The log line of an answered report carries "result:", as FloatScores spells out, so its
  // absence shows that none of the three calls got as far as an answer.
  for (const std::string& line : d.log().Lines()) EXPECT_EQ(line.find("result:"), std::string::npos) << line;
  EXPECT_EQ(hub.store.NameOf(1), std::nullopt) << "no account was even made";
}

// A connection that fails as often as asked before it connects, as a service out of reach
// and then back does.
class FlakyTransport final : public rooms::ClientTransport {
 public:
  // Takes over the real transport and counts failures per Open: with 1, the first attempt fails
  // and the second goes through to the inner transport.
  FlakyTransport(std::unique_ptr<rooms::ClientTransport> inner, int failures)
      : inner_(std::move(inner)), failures_(failures) {}
  // A failing attempt never touches the inner transport. It only leaves a flag, and the caller
  // learns of the failure from the next Poll, as it would with a real connection that breaks off
  // later.
  void Open(double now) override {
    if (failures_ > 0) {
      --failures_;
      failed_ = true;
      return;
    }
    inner_->Open(now);
  }
  void Close() override { inner_->Close(); }
  void Send(rooms::Channel channel, std::span<const std::uint8_t> bytes) override { inner_->Send(channel, bytes); }
  // Reports a failed attempt exactly once: the flag is cleared before the event is pushed, and the
  // inner transport, which that attempt did not open, is left alone in this call.
  void Poll(double now, std::vector<rooms::TransportEvent>& events) override {
    if (failed_) {
      failed_ = false;
      events.push_back({rooms::TransportEvent::Kind::Disconnected, {}, "unreachable"});
      return;
    }
    inner_->Poll(now, events);
  }

 private:
  std::unique_ptr<rooms::ClientTransport> inner_;
  int failures_;
  bool failed_ = false;
};

// The two outcomes go together: the screen that was asked for opens only if the first sign-in
// succeeds.
struct ScreenCase {
  const char* what;
  int failedSignIns;   // sign-ins that fail before one succeeds
  bool shownAtSignIn;  // the screen opens once the first sign-in ends
};

class ScreenBeforeSignIn : public GamesPlayers, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenBeforeSignIn, WaitsForTheSignInItStartsAndIsDroppedWhenItFails) {
  const ScreenCase& c = GetParam();
  Device& d = Add("Alex", false, {}, std::make_unique<FlakyTransport>(hub.NewTransport(), c.failedSignIns));
  Step();
  // With this set, asking for a screen while signed out starts a sign-in, which is what the rest
  // of the test waits for.
  Social(d)->autoConnect = true;
  bool result = false;
  int results = 0;
  // Counts the outcomes as well as keeping the last one, so the wait below ends on a failure just
  // as on a success.
  Social(d)->onAuthResult.Subscribe([&](bool ok) {
    ++results;
    result = ok;
  });
  Social(d)->ShowAchievements();
  EXPECT_EQ(Service(d).screen(), nullptr) << "not opened on a player who is not signed in";
  ASSERT_TRUE(StepUntil([&] { return results == 1; }));
  Step();
  Step();
  EXPECT_EQ(result, !c.failedSignIns);
  EXPECT_EQ(Service(d).screen() != nullptr, c.shownAtSignIn);
  // The success case ends here; what follows is about a screen whose sign-in failed.
  if (c.failedSignIns == 0) return;
  // A later sign-in does not bring the dropped screen back.
  Social(d)->Connect();
  // The single failure was used up by the first attempt, so this connection reaches the hub.
  ASSERT_TRUE(SignedIn(d));
  Step();
  EXPECT_EQ(Service(d).screen(), nullptr);
  // Asking again must work: the failure drops the one request and does not block later ones.
  Social(d)->ShowAchievements();
  ASSERT_TRUE(StepUntil([&] { return Service(d).screen() != nullptr; }));
  EXPECT_EQ(Service(d).screen()->kind, GamesScreen::Kind::Achievements);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenBeforeSignIn,
                         ::testing::Values(ScreenCase{"the sign-in succeeds", 0, true},
                                           ScreenCase{"the sign-in fails", 1, false}),
                         [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

// Explored marks as race scenes leave them, and the scene then started.
struct ExploredCase {
  const char* what;
  std::vector<std::string> marks;
  std::int32_t tracksCount;
  std::string started;
  bool unlocks;
};

class ExploredTracks : public GamesPlayers, public ::testing::WithParamInterface<ExploredCase> {};

TEST_P(ExploredTracks, EveryRaceSceneStartedOnceUnlocksTheAchievement) {
  const ExploredCase& c = GetParam();
  Device& d = Add("Alex");
  ASSERT_TRUE(SignedIn(d));
  const std::uint32_t account = AccountOf(d);
  for (const std::string& mark : c.marks) d.prefs().SetInt(mark, 1);
  d.LoadSceneNow(c.started);
  // Set after the load, because the check objects come with the scene, and before the first step,
  // so that the frames already run with the case's count.
  for (auto* check : d.scene().FindObjectsOfType<CheckExploredTracks>()) check->tracksCount = c.tracksCount;
  Step();
  Step();
  Step();
  // The started scene leaves its own mark in every case, whether or not the achievement unlocks.
  EXPECT_EQ(d.prefs().GetInt(c.started + "Explored", 0), 1);
  EXPECT_EQ(ProgressOf(account, achievement_explore_all_tracks).unlocked, c.unlocks);
  EXPECT_EQ(Social(d), SocialInstance::Instance(d)) << "the client came along with the scene load";
}

// In the first case three marks and the started RaceN2 make four of four. In the third, two marks
// and RaceN2 make three, and RaceN3 is missing. Four marks with another prefix add nothing, so
// only RaceN0 counts there.
INSTANTIATE_TEST_SUITE_P(
    Table, ExploredTracks,
    ::testing::Values(
        ExploredCase{"the last of four", {"RaceN0Explored", "RaceN1Explored", "RaceN3Explored"}, 4, "RaceN2", true},
        ExploredCase{"all four, again", {"RaceN0Explored", "RaceN1Explored", "RaceN2Explored", "RaceN3Explored"}, 4,
                     "RaceN0", true},
        ExploredCase{"one missing", {"RaceN0Explored", "RaceN1Explored"}, 4, "RaceN2", false},
        ExploredCase{"marks under other names do not count",
                     {"TrackN0Explored", "TrackN1Explored", "TrackN2Explored", "TrackN3Explored"}, 4, "RaceN0", false},
        ExploredCase{"two tracks count", {"RaceN0Explored"}, 2, "RaceN1", true}),
    [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

TEST_F(GamesPlayers, ASecondClientArrivingWithAReloadedSceneRemovesItself) {
  Device& d = Add("Alex");
  ASSERT_TRUE(SignedIn(d));
  SocialInstance* first = Social(d);
  d.LoadSceneNow("Menu");
  // Stands in for the client object that a scene brings along each time it is loaded, while the
  // first one has survived the load.
  d.scene().CreateObject("Social").AddComponent<SocialInstance>();
  Step();
  Step();
  // The count alone would not tell which of the two is left; the pointer shows that it is the
  // older one, and the last check that its sign-in is intact.
  EXPECT_EQ(Social(d), first);
  EXPECT_EQ(d.scene().FindObjectsOfType<SocialInstance>().size(), 1u);
  EXPECT_TRUE(Service(d).IsSignedIn());
}

}  // namespace
}  // namespace chicane::test
