// Which race starts received from the master a device counts down to.

#include <limits>

#include <gtest/gtest.h>

#include "race/StartTime.h"

namespace chicane::test {
namespace {

TEST(StartTime, OnlyAFiniteStartNearTheSharedClockIsCountedDownTo) {
  constexpr double kNow = 1000.0;
  constexpr double kCountdown = 4.0;
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double start;
    double now;
    bool plausible;
  };
  const Case cases[] = {
      {kNow + kCountdown, kNow, true},                             // as the master sends it
      {kNow, kNow, true},                                          // arrived a countdown late
      {kNow - kStartSlackSeconds, kNow, true},                     // a stalled device starts at once
      {kNow - kStartSlackSeconds - 0.01, kNow, false},
      {kNow + kCountdown + kStartSlackSeconds, kNow, true},        // clocks that disagree
      {kNow + kCountdown + kStartSlackSeconds + 0.01, kNow, false},
      {kNaN, kNow, false},
      {kInf, kNow, false},
      {-kInf, kNow, false},
      {-2147483648.0, kNow, false},
      {1e300, kNow, false},
      {kNow + kCountdown, kNaN, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlausibleStart(c.start, c.now, kCountdown), c.plausible) << c.start << " at " << c.now;
  }
}

TEST(Countdown, ShowsFourThreeTwoOneTowardsTheStart) {
  EXPECT_EQ(CountdownDigit(4.0), 5) << "the digit is one more than the whole seconds left";
  EXPECT_EQ(CountdownDigit(3.99), 4);
  EXPECT_EQ(CountdownDigit(3.0), 4);
  EXPECT_EQ(CountdownDigit(2.5), 3);
  EXPECT_EQ(CountdownDigit(0.01), 1);
  EXPECT_EQ(CountdownDigit(-0.5), 1) << "truncation towards zero keeps 1 for a start just passed";
}

}  // namespace
}  // namespace chicane::test
