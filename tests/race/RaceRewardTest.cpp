// The reward table: 2500 coins for every car at or behind the local car, a win only for
// first place among two or more.

#include <gtest/gtest.h>

#include "race/RaceReward.h"

namespace chicane {
namespace {

struct RewardCase {
  std::int32_t cars, position;
  const char* place;  // nullptr: no reward
  std::int32_t amount;
  bool win;
};

class Rewards : public ::testing::TestWithParam<RewardCase> {};

TEST_P(Rewards, FollowTheTable) {
  const RewardCase& c = GetParam();
  const auto reward = CalcReward(c.cars, c.position);
  if (!c.place) {
    EXPECT_FALSE(reward.has_value());
    return;
  }
  ASSERT_TRUE(reward.has_value());
  EXPECT_EQ(reward->place, c.place);
  EXPECT_EQ(reward->amount, c.amount);
  EXPECT_EQ(reward->win, c.win);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rewards,
    ::testing::Values(RewardCase{1, 1, "Single", 2500, false}, RewardCase{2, 1, "First", 5000, true},
                      RewardCase{2, 2, "Second", 2500, false}, RewardCase{3, 1, "First", 7500, true},
                      RewardCase{3, 2, "Second", 5000, false}, RewardCase{3, 3, "Third", 2500, false},
                      RewardCase{4, 1, "First", 10000, true}, RewardCase{4, 2, "Second", 7500, false},
                      RewardCase{4, 3, "Third", 5000, false}, RewardCase{4, 4, "Last", 2500, false},
                      RewardCase{5, 1, nullptr, 0, false}, RewardCase{4, 5, nullptr, 0, false},
                      RewardCase{4, 0, nullptr, 0, false}, RewardCase{0, 1, nullptr, 0, false}));

struct LapsCase {
  std::int32_t amount, laps, trackLaps, paid;
};

class RewardForLaps : public ::testing::TestWithParam<LapsCase> {};

// Paid by the distance raced against the track's own race, never more than the whole.
TEST_P(RewardForLaps, IsInProportionToTheLapsRaced) {
  const LapsCase& c = GetParam();
  EXPECT_EQ(AmountForLaps(c.amount, c.laps, c.trackLaps), c.paid);
}

INSTANTIATE_TEST_SUITE_P(Table, RewardForLaps,
                         ::testing::Values(LapsCase{10000, 3, 3, 10000}, LapsCase{10000, 1, 3, 3333},
                                           LapsCase{7500, 2, 3, 5000}, LapsCase{10000, 6, 3, 10000},
                                           LapsCase{2500, 1, 2, 1250}, LapsCase{10000, 99, 3, 10000}));

struct FreeRaceCase {
  std::int32_t cars, position, paid;
};

class FreeRaceRewards : public ::testing::TestWithParam<FreeRaceCase> {};

// A race without bots pays by place among up to three cars; with four, or a place outside
// the race, the scene's amount stands.
TEST_P(FreeRaceRewards, PayByPlaceAmongUpToThreeCars) {
  const FreeRaceCase& c = GetParam();
  constexpr std::int32_t kSceneAmount = 1234;
  EXPECT_EQ(FreeRaceAmount(c.cars, c.position, kSceneAmount), c.paid);
}

INSTANTIATE_TEST_SUITE_P(Table, FreeRaceRewards,
                         ::testing::Values(FreeRaceCase{1, 1, 2500}, FreeRaceCase{2, 1, 5000}, FreeRaceCase{2, 2, 2500},
                                           FreeRaceCase{3, 1, 7500}, FreeRaceCase{3, 2, 5000}, FreeRaceCase{3, 3, 2500},
                                           FreeRaceCase{4, 1, 1234}, FreeRaceCase{4, 4, 1234}, FreeRaceCase{3, 4, 1234},
                                           FreeRaceCase{2, 0, 1234}, FreeRaceCase{0, 1, 1234}));

}  // namespace
}  // namespace chicane
