// Race times as the panels print them: minutes, seconds and milliseconds, zero-padded and
// cut (never rounded) from the single-precision time.

#include <gtest/gtest.h>

#include "race/CarPanelGUI.h"

namespace chicane {
namespace {

struct TimeCase {
  float seconds;
  const char* text;
};

class FormatTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FormatTime, PrintsMinutesSecondsMilliseconds) {
  EXPECT_EQ(CarPanelGUI::FormatTime(GetParam().seconds), GetParam().text) << GetParam().seconds;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTime,
    ::testing::Values(TimeCase{83.5f, "01:23:500"}, TimeCase{0, "00:00:000"}, TimeCase{0.001f, "00:00:001"},
                      TimeCase{0.0009f, "00:00:000"}, TimeCase{12.345f, "00:12:345"},
                      TimeCase{59.999f, "00:59:999"}, TimeCase{60, "01:00:000"}, TimeCase{75.125f, "01:15:125"},
                      TimeCase{600.25f, "10:00:250"}, TimeCase{3599.5f, "59:59:500"},
                      TimeCase{6000, "100:00:000"}, TimeCase{5999.75f, "99:59:750"}));

}  // namespace
}  // namespace chicane
