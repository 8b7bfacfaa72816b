// The games service's rules as players meet them through the game's client: sign-in and a
// returning player, what races and wins report, ranking, refusals, and hostile connections.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GamesPlayers.h"
#include "platform/SocialIds.h"
#include "progress/SecureValues.h"
#include "services/GamesProtocol.h"
#include "services/GamesTokens.h"

namespace chicane::test {
namespace {

using namespace SocialIds;

// Service seconds between two races' reports: a short race, as the service's rate sees it.
constexpr double kRaceSeconds = 30;

TEST_F(GamesPlayers, AFirstSignInMakesAnAccountAndAReturningPlayerGetsItBack) {
  Device& first = Add("Alex");
  ASSERT_TRUE(SignedIn(first));
  const std::uint32_t account = AccountOf(first);
  EXPECT_NE(account, 0u);
  EXPECT_EQ(Social(first)->Nickname, "Alex");
  EXPECT_EQ(Social(first)->AvatarUrl, "games://hub/avatar/" + std::to_string(account));
  EXPECT_EQ(Social(first)->Avatar.name, Social(first)->AvatarUrl);
  const std::string token = first.prefs().GetString(keys::GamesToken(kAddress));
  EXPECT_TRUE(games::IsWellFormedToken(token)) << token;
  Race(first)->SocialInstanceRaces();
  ASSERT_TRUE(StepUntil([&] { return BestOf(account, leaderboard_race_count) == 1; }));

  // The same profile on another run: the same account, its progress kept.
  Device& again = Add("Alex", true, token);
  ASSERT_TRUE(SignedIn(again));
  EXPECT_EQ(AccountOf(again), account);
  EXPECT_EQ(ProgressOf(account, achievement_complete_10_races).steps, 1);
  // Another profile is another account.
  Device& other = Add("Bo");
  ASSERT_TRUE(SignedIn(other));
  EXPECT_NE(AccountOf(other), account);
  EXPECT_EQ(Social(other)->Nickname, "Bo");
  // A token the service never issued (a store that was replaced) gets the player a new account.
  Device& forgotten = Add("Cy", true, std::string(games::kTokenBytes, 'a'));
  ASSERT_TRUE(SignedIn(forgotten));
  EXPECT_NE(AccountOf(forgotten), account);
  EXPECT_NE(forgotten.prefs().GetString(keys::GamesToken(kAddress)), std::string(games::kTokenBytes, 'a'));
}

// One player's races in order: 'W' a win, 'L' any other place; lower case while signed out.
struct RacesCase {
  const char* what;
  const char* races;
  std::int64_t raceBoard;  // -1: no score
  std::int64_t winBoard;
  std::int32_t winFive;
  std::int32_t complete10;
  std::int32_t complete25;
  bool firstWin;
};

class RaceReports : public GamesPlayers, public ::testing::WithParamInterface<RacesCase> {};

TEST_P(RaceReports, EveryRaceAndWinReportsItsCountsAndSteps) {
  const RacesCase& c = GetParam();
  Device& d = Add("Alex");
  ASSERT_TRUE(SignedIn(d));
  const std::uint32_t account = AccountOf(d);
  for (const char* r = c.races; *r; ++r) {
    const bool online = std::isupper(static_cast<unsigned char>(*r));
    if (online && !Service(d).IsSignedIn()) {
      Social(d)->Connect();
      ASSERT_TRUE(SignedIn(d));
    }
    if (!online) Social(d)->SignOut();
    if (*r == 'W' || *r == 'w') Race(d)->SocialInstanceWins();
    Race(d)->SocialInstanceRaces();
    Step();
    Step();
    hub.now += kRaceSeconds;
  }
  SecureValues& stored = SecureValues::Of(d);
  EXPECT_EQ(stored.GetRaceCount(), static_cast<std::int32_t>(std::string(c.races).size())) << "counted, signed in or not";
  EXPECT_EQ(BestOf(account, leaderboard_race_count), c.raceBoard);
  EXPECT_EQ(BestOf(account, leaderboard_win_count), c.winBoard);
  EXPECT_EQ(ProgressOf(account, achievement_win_5_times).steps, c.winFive);
  EXPECT_EQ(ProgressOf(account, achievement_win_5_times).unlocked, c.winFive == 5);
  EXPECT_EQ(ProgressOf(account, achievement_complete_10_races).steps, c.complete10);
  EXPECT_EQ(ProgressOf(account, achievement_complete_10_races).unlocked, c.complete10 == 10);
  EXPECT_EQ(ProgressOf(account, achievement_complete_25_races).steps, c.complete25);
  EXPECT_EQ(ProgressOf(account, achievement_complete_50_races).steps, c.complete25);
  EXPECT_EQ(ProgressOf(account, achievement_complete_100_races).steps, c.complete25);
  EXPECT_EQ(ProgressOf(account, achievement_first_win).unlocked, c.firstWin);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RaceReports,
    ::testing::Values(RacesCase{"three races, no win", "LLL", 3, -1, 0, 3, 3, false},
                      RacesCase{"six wins: five steps, then the total holds", "WWWWWW", 6, 6, 5, 6, 6, true},
                      RacesCase{"eleven races: ten steps of ten", "LLLLLLLLLLL", 11, -1, 0, 10, 11, false},
                      // The first two are stored but not reported; the third reports the stored counts.
                      RacesCase{"signed out for two races", "wlW", 3, 2, 1, 1, 1, true},
                      RacesCase{"signed out after a win", "WLlw", 2, 1, 1, 2, 2, true}),
    [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

TEST_F(GamesPlayers, RanksGoByBestScoreAndAnEqualScoreReachedEarlierRanksFirst) {
  Device& a = Add("Alex");
  Device& b = Add("Bo");
  Device& c = Add("Cy");
  Device& d = Add("Di");
  for (Device* p : {&a, &b, &c, &d}) ASSERT_TRUE(SignedIn(*p));
  const auto report = [&](Device& p, std::int64_t score) {
    Social(p)->ReportScore(leaderboard_race_count, score);
    Step();
  };
  report(a, 5);
  report(b, 7);
  report(c, 5);  // ties with Alex, later
  report(a, 3);  // lower: Alex keeps 5, and the time it reached it
  report(d, 1);
  std::vector<GamesScore> top;
  Social(d)->LoadScores(leaderboard_race_count, [&](const std::vector<GamesScore>& rows) { top = rows; });
  ASSERT_TRUE(StepUntil([&] { return !top.empty(); }));
  std::vector<std::pair<std::int32_t, std::string>> ranks;
  for (const GamesScore& s : top) ranks.emplace_back(s.rank, s.displayName + " " + std::to_string(s.score));
  EXPECT_EQ(ranks, (std::vector<std::pair<std::int32_t, std::string>>{
                       {1, "Bo 7"}, {2, "Alex 5"}, {3, "Cy 5"}, {4, "Di 1"}}));

  // The top one, and the asking player's own row after it.
  bool answered = false;
  Service(c).LoadScores(leaderboard_race_count, 1, [&](bool ok, std::vector<GamesScore> rows) {
    answered = ok;
    top = std::move(rows);
  });
  ASSERT_TRUE(StepUntil([&] { return answered; }));
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].displayName, "Bo");
  EXPECT_EQ(top[1].displayName, "Cy");
  EXPECT_EQ(top[1].rank, 3);
}

// A call the service refuses completes as failed and changes nothing.
struct RefusedCase {
  const char* what;
  std::function<void(GamesService&, GamesService::Done)> call;
};

class Refused : public GamesPlayers, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, TheCallFailsAndTheServiceHoldsNothingNew) {
  Device& d = Add("Alex");
  ASSERT_TRUE(SignedIn(d));
  const std::uint32_t account = AccountOf(d);
  int answers = 0;
  bool ok = true;
  GetParam().call(Service(d), [&](bool result) {
    ++answers;
    ok = result;
  });
  ASSERT_TRUE(StepUntil([&] { return answers > 0; }));
  Step();
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(ok);
  for (const auto& a : hub.store.AchievementsOf(account)) EXPECT_EQ(a.steps, 0u) << a.id;
  for (const std::string& board : {leaderboard_race_count, leaderboard_win_count, leaderboard_total_mileage}) {
    EXPECT_EQ(BestOf(account, board), -1) << board;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refused,
    ::testing::Values(
        RefusedCase{"unknown board", [](GamesService& s, auto done) { s.ReportScore(5, "leaderboard_laps", done); }},
        RefusedCase{"unknown achievement, steps",
                    [](GamesService& s, auto done) { s.IncrementAchievement("achievement_fly", 1, done); }},
        RefusedCase{"unknown achievement, unlock",
                    [](GamesService& s, auto done) { s.ReportProgress("achievement_fly", 100, done); }},
        RefusedCase{"steps of an achievement that is only unlocked",
                    [](GamesService& s, auto done) { s.IncrementAchievement(achievement_first_win, 1, done); }},
        RefusedCase{"no steps", [](GamesService& s, auto done) { s.IncrementAchievement(achievement_win_5_times, 0, done); }},
        RefusedCase{"steps back", [](GamesService& s, auto done) { s.IncrementAchievement(achievement_win_5_times, -3, done); }},
        RefusedCase{"a progress that is no number",
                    [](GamesService& s, auto done) {
                      s.ReportProgress(achievement_first_win, std::numeric_limits<double>::quiet_NaN(), done);
                    }},
        RefusedCase{"an id longer than the protocol carries",
                    [](GamesService& s, auto done) { s.ReportScore(1, std::string(100, 'x'), done); }}),
    [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

TEST_F(GamesPlayers, AnUnlockHappensOnceAndAnUnlockedAchievementIsReportedAgainHarmlessly) {
  Device& d = Add("Alex");
  ASSERT_TRUE(SignedIn(d));
  std::vector<std::string> unlocked;
  Service(d).OnUnlocked([&](const std::string& id, const std::string& name) { unlocked.push_back(id + " " + name); });
  for (int i = 0; i < 3; ++i) {
    Social(d)->UnlockAchievement(achievement_open_all_cars);
    Step();
  }
  EXPECT_EQ(unlocked, std::vector<std::string>{achievement_open_all_cars + " Open all cars"});
  const auto& log = d.log().Lines();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Unlock achievement " + achievement_open_all_cars + " - result: true"), 3);
}

// What a connection that is not the game's client can try: no request names an account, so
// a forged account travels as extra bytes, or as a guessed token.
TEST_F(GamesPlayers, AHostileConnectionCannotActForAnotherAccountAndIsDroppedForBadBytes) {
  Device& alex = Add("Alex");
  ASSERT_TRUE(SignedIn(alex));
  const std::uint32_t account = AccountOf(alex);
  Social(alex)->ReportScore(leaderboard_win_count, std::int64_t{4});
  ASSERT_TRUE(StepUntil([&] { return BestOf(account, leaderboard_win_count) == 4; }));

  // Reports before any sign-in act for nobody.
  GamesHub::Raw& hostile = hub.Connect();
  hub.Send(hostile, games::ReportScore{1, leaderboard_win_count, 1000});
  EXPECT_EQ(std::get<games::Done>(GamesHub::LastReply(hostile)).refusal, games::Refusal::NotSignedIn);
  // Alex's account number, a guess, and the hash the service stores of Alex's token (what a
  // copy of its store would give away) are no tokens.
  std::string storedHash;
  for (const std::uint8_t b : games::HashToken(alex.prefs().GetString(keys::GamesToken(kAddress)))) {
    storedHash += "0123456789abcdef"[b >> 4];
    storedHash += "0123456789abcdef"[b & 0x0f];
  }
  for (const std::string& guess : {std::to_string(account), std::string(games::kTokenBytes, '0'), storedHash}) {
    hub.Send(hostile, games::SignIn{2, guess, "Alex"});
    EXPECT_EQ(std::get<games::SignedIn>(GamesHub::LastReply(hostile)).refusal, games::Refusal::UnknownToken) << guess;
  }
  hub.Send(hostile, games::ReportScore{3, leaderboard_win_count, 1000});
  EXPECT_EQ(std::get<games::Done>(GamesHub::LastReply(hostile)).refusal, games::Refusal::NotSignedIn);
  EXPECT_FALSE(hostile.dropped);
  // A report with Alex's account appended: not one message, so the connection goes.
  std::vector<std::uint8_t> forged;
  ASSERT_TRUE(games::Encode(games::ReportScore{4, leaderboard_win_count, 1000}, forged));
  forged.insert(forged.end(), {static_cast<std::uint8_t>(account), 0, 0, 0});
  hub.Send(hostile, forged);
  EXPECT_TRUE(hostile.dropped);
  EXPECT_EQ(BestOf(account, leaderboard_win_count), 4);

  // A signed-in hostile connection acts for its own new account only.
  GamesHub::Raw& own = hub.Connect();
  hub.Send(own, games::SignIn{1, "", "Alex"});
  const auto signedIn = std::get<games::SignedIn>(GamesHub::LastReply(own));
  ASSERT_EQ(signedIn.refusal, games::Refusal::None);
  EXPECT_NE(signedIn.account, account);
  hub.Send(own, games::ReportScore{2, leaderboard_win_count, 1000});
  EXPECT_EQ(BestOf(account, leaderboard_win_count), 4);
  EXPECT_EQ(BestOf(signedIn.account, leaderboard_win_count), 1000);
  // Nothing of this reached Alex, who is still served.
  EXPECT_TRUE(Service(alex).IsSignedIn());
  Social(alex)->ReportScore(leaderboard_win_count, std::int64_t{5});
  EXPECT_TRUE(StepUntil([&] { return BestOf(account, leaderboard_win_count) == 5; }));
}

// Bounds per connection: one past them is refused or dropped, the others are served on.
struct BoundCase {
  const char* what;
  int requests;         // sent at one instant
  std::size_t bytes;    // of each; 0: a well-formed report
  int answeredDone;     // replies that were served
  int refusedTooOften;  // replies refused for the rate
  bool dropped;
};

class Bounds : public GamesPlayers, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(Bounds, AConnectionPastItsBoundsIsRefusedWhileOthersAreServed) {
  const BoundCase& c = GetParam();
  Device& alex = Add("Alex");
  ASSERT_TRUE(SignedIn(alex));
  GamesHub::Raw& flood = hub.Connect();
  hub.Send(flood, games::SignIn{1, "", "Flood"});
  flood.replies.clear();
  for (int i = 0; i < c.requests; ++i) {
    if (c.bytes == 0) {
      hub.Send(flood, games::ReportScore{static_cast<std::uint32_t>(i + 2), leaderboard_race_count, i});
    } else {
      hub.Send(flood, std::vector<std::uint8_t>(c.bytes, 0x02));
    }
  }
  int served = 0;
  int tooOften = 0;
  for (const auto& bytes : flood.replies) {
    games::Reply reply;
    ASSERT_TRUE(games::Decode(bytes, reply));
    const auto refusal = std::get<games::Done>(reply).refusal;
    served += refusal == games::Refusal::None;
    tooOften += refusal == games::Refusal::TooFrequent;
  }
  EXPECT_EQ(served, c.answeredDone);
  EXPECT_EQ(tooOften, c.refusedTooOften);
  EXPECT_EQ(flood.dropped, c.dropped);
  // Alex, at the same instant, is served.
  Social(alex)->ReportScore(leaderboard_race_count, std::int64_t{9});
  EXPECT_TRUE(StepUntil([&] { return BestOf(AccountOf(alex), leaderboard_race_count) == 9; }));
}

// The burst is 40 requests, the sign-in one of them.
INSTANTIATE_TEST_SUITE_P(Table, Bounds,
                         ::testing::Values(BoundCase{"a race's reports", 10, 0, 10, 0, false},
                                           BoundCase{"a flood", 60, 0, 39, 21, false},
                                           BoundCase{"an oversized request", 1, games::kMaxRequestBytes + 1, 0, 0, true},
                                           BoundCase{"bytes that are no request", 1, 12, 0, 0, true}),
                         [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

}  // namespace
}  // namespace chicane::test
