/*
 * Pins the text forms of integers, floats and times: what the formatters write must parse back
 * unchanged, and the parsers answer nullopt, not a partial value, for malformed or out-of-range
 * text.
 */
#include "progress/ValueText.h"

#include <gtest/gtest.h>

#include <limits>

#include "ProgressTestSupport.h"

namespace chicane {
namespace {

// An empty value means that the text must be refused. 2147483648 is one above the largest value,
// and "+-1" shows that a single sign is the limit.
TEST(ValueText, Int32ParsesOnlyWholeDecimalTextsInRange) {
  const struct {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"0", 0},           {"17", 17},         {"-3", -3},        {"+5", 5},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", {}}, {"", {}},           {"1.0", {}},       {" 1", {}},
      {"1 ", {}},         {"+-1", {}},        {"0x10", {}},      {"one", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(ValueText, FloatRoundTripsAndRejectsNonFinite) {
  for (const float v : {0.0f, 0.003f, 10.5f, 123.4567f, 1e-7f, 3.4e38f, -2.5f}) {
    // Compared exactly, so FormatFloat must write enough digits to restore the same float.
    EXPECT_EQ(ParseFloat(FormatFloat(v)), v) << FormatFloat(v);
  }
  EXPECT_EQ(FormatFloat(12.5f), "12.5");
  for (const char* bad : {"", "inf", "-inf", "nan", "1e39", "1,5", "12.5km", " 1"}) {
    EXPECT_EQ(ParseFloat(bad), std::nullopt) << bad;
  }
}

TEST(ValueText, DateTimeRoundTripsAndRejectsOtherForms) {
  const LocalDateTime t = test::At(2026, 2, 28, 23, 59, 7);
  EXPECT_EQ(FormatDateTime(t), "2026-02-28 23:59:07");
  EXPECT_EQ(ParseDateTime("2026-02-28 23:59:07"), t);
  EXPECT_EQ(ParseDateTime("2024-02-29 00:00:00"), test::At(2024, 2, 29, 0, 0, 0));
  // 29 February is refused for 2026 but accepted above for 2024, a leap year; hour 24 and minute
  // 60 lie just past their ranges.
  for (const char* bad : {"", "2026-02-29 00:00:00", "2026-13-01 00:00:00", "2026-01-01 24:00:00",
                          "2026-01-01 00:60:00", "2026-01-01T00:00:00", "2026-1-01 00:00:00",
                          "2026-01-01 00:00:00Z", "12/23/2026 2:47:05 AM", "20a6-01-01 00:00:00"}) {
    EXPECT_EQ(ParseDateTime(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace chicane
