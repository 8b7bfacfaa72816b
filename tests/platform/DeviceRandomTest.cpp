#include "platform/DeviceRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace chicane {
namespace {

TEST(DeviceRandom, UniformTimesStayInTheirRangeAndSpreadOverIt) {
  DeviceRandom random(7);
  float lowest = 8, highest = 0;
  for (int i = 0; i < 2000; ++i) {
    const float wait = random.Uniform(0, 8);
    ASSERT_GE(wait, 0.0f);
    ASSERT_LE(wait, 8.0f);
    lowest = std::min(lowest, wait);
    highest = std::max(highest, wait);
  }
  // Two thousand draws leave no gap of half a second at either end of a uniform range.
  EXPECT_LT(lowest, 0.5f);
  EXPECT_GT(highest, 7.5f);
}

TEST(DeviceRandom, AnEmptyOrReversedRangeGivesItsMinimum) {
  DeviceRandom random(7);
  EXPECT_EQ(random.Uniform(1, 1), 1.0f);
  EXPECT_EQ(random.Uniform(5, 1), 5.0f);
}

TEST(DeviceRandom, TheSameSeedDrawsTheSameTimesAndAnotherSeedOthers) {
  auto draws = [](std::uint64_t seed) {
    DeviceRandom random(seed);
    std::vector<float> out;
    for (int i = 0; i < 5; ++i) out.push_back(random.Uniform(1, 5));
    return out;
  };
  EXPECT_EQ(draws(3), draws(3));
  EXPECT_NE(draws(3), draws(4));
}

// A simulation's own seed comes from the Device's seed without drawing from the Device's
// shared sequence.
TEST(DeviceRandom, DerivedSeedsLeaveTheSharedSequenceAlone) {
  const auto draws = [](DeviceRandom& random) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < 16; ++i) out.push_back(random.Range(0, 1000000));
    return out;
  };
  DeviceRandom plain(42);
  DeviceRandom derived(42);
  const std::uint64_t ads = derived.Derive("ads");
  EXPECT_EQ(draws(plain), draws(derived));
  EXPECT_EQ(ads, DeviceRandom(42).Derive("ads"));
  EXPECT_NE(ads, DeviceRandom(43).Derive("ads"));
  EXPECT_NE(ads, DeviceRandom(42).Derive("adt"));
  EXPECT_NE(ads, 42u);
}

}  // namespace
}  // namespace chicane
