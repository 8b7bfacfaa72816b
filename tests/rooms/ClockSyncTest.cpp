#include <gtest/gtest.h>

#include "rooms/ClockSync.h"

namespace chicane::rooms {
namespace {

TEST(ClockSync, TheShortestRoundTripDecidesAndOldSamplesAge) {
  ClockSync clock;
  EXPECT_FALSE(clock.HasEstimate());
  EXPECT_EQ(clock.Offset(), 0);
  // Server runs 100 s ahead. One slow sample whose reply sat in a queue, one quick one.
  clock.AddSample(10.0, 110.9, 11.0);  // round trip 1.0: server stamped late, looks like +100.4
  EXPECT_NEAR(clock.Offset(), 100.4, 1e-9);
  clock.AddSample(12.0, 112.05, 12.1);  // round trip 0.1: +100.0
  EXPECT_NEAR(clock.Offset(), 100.0, 1e-9);
  EXPECT_NEAR(clock.RoundTrip(), 0.1, 1e-9);
  // A clock that went backwards says nothing.
  clock.AddSample(20.0, 0.0, 19.0);
  EXPECT_NEAR(clock.Offset(), 100.0, 1e-9);
  // Once the quick sample is older than the window, the best of the rest wins.
  for (std::size_t i = 0; i < ClockSync::kSamples; ++i) clock.AddSample(30.0 + i, 130.2 + i, 30.2 + i);
  EXPECT_NEAR(clock.Offset(), 100.1, 1e-9);
  clock.Reset();
  EXPECT_FALSE(clock.HasEstimate());
}

}  // namespace
}  // namespace chicane::rooms
