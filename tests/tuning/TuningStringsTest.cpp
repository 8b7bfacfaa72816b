// The installed-parts and tuning-bonus text forms: every text from the store or another
// device reads into digits and fields that the tuning component can use.

#include <gtest/gtest.h>

#include "tuning/TuningStrings.h"

namespace chicane::test {
namespace {

using Digits = std::vector<std::int32_t>;

TEST(InstalledPartsString, ReadsOneDigitPerCharacterAndRepairsWhatIsNotADigitString) {
  struct Case {
    std::string text;
    Digits digits;
    std::string repaired;
  };
  const Case cases[] = {
      {"000000000", {0, 0, 0, 0, 0, 0, 0, 0, 0}, "000000000"},
      {"123456789", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "123456789"},
      // Digits beyond the ninth are carried, never dropped.
      {"12345678901", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}, "12345678901"},
      // Short: the missing categories read as their first variant.
      {"12", {1, 2, 0, 0, 0, 0, 0, 0, 0}, "120000000"},
      {"", {0, 0, 0, 0, 0, 0, 0, 0, 0}, "000000000"},
      // Not digits: each such character reads as the first variant.
      {"1x3-5 7a9", {1, 0, 3, 0, 5, 0, 7, 0, 9}, "103050709"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseInstalledParts(c.text), c.digits) << '"' << c.text << '"';
    EXPECT_EQ(RepairInstalledParts(c.text), c.repaired) << '"' << c.text << '"';
  }
}

TEST(InstalledPartsString, WritesAsManyDigitsAsTheTextHad) {
  EXPECT_EQ(FormatInstalledParts({1, 2, 3, 4, 5, 6, 7, 8, 9}, 9), "123456789");
  EXPECT_EQ(FormatInstalledParts({1, 2, 3, 4, 5, 6, 7, 8, 9, 4}, 9), "123456789");
  EXPECT_EQ(FormatInstalledParts({1, 2, 3}, 9), "123") << "never reads past the digits";
}

TEST(TuningBonusString, ReadsFourTwoCharacterIntegers) {
  struct Case {
    std::string text;
    bool valid;
    TuningBonusFields fields;
  };
  const Case cases[] = {
      {"99999999", true, {99, 99, 99, 99}},
      {"01029999", true, {1, 2, 99, 99}},
      {"-1990000", true, {-1, 99, 0, 0}},
      {" 55 +5-5", true, {5, 5, 5, -5}},
      {"9999999", false, {0, 0, 0, 0}},
      {"999999999", false, {0, 0, 0, 0}},
      {"", false, {0, 0, 0, 0}},
      // Reading stops at the first bad pair; the pairs before it stay read.
      {"0102xx04", false, {1, 2, 0, 0}},
      {"  999999", false, {0, 0, 0, 0}},
      {"5-999999", false, {0, 0, 0, 0}},
      {"+-999999", false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const TuningBonusParse parse = ParseTuningBonus(c.text);
    EXPECT_EQ(parse.valid, c.valid) << '"' << c.text << '"';
    EXPECT_EQ(parse.fields, c.fields) << '"' << c.text << '"';
  }
}

TEST(TuningBonusString, WritesEachFieldWithTwoDigitsAndReadsBackTheSame) {
  for (const TuningBonusFields& fields : {TuningBonusFields{99, 99, 99, 99}, TuningBonusFields{1, 2, 99, 99},
                                          TuningBonusFields{0, 7, 12, 3}}) {
    const std::string text = FormatTuningBonus(fields);
    EXPECT_EQ(text.size(), 8u) << text;
    EXPECT_EQ(ParseTuningBonus(text).fields, fields) << text;
  }
  EXPECT_EQ(FormatTuningBonus({1, 2, 99, 99}), "01029999");
}

TEST(ClampIndex, LowerBoundFirstThenTheLastEntry) {
  EXPECT_EQ(ClampIndex(-5, 3), 0);
  EXPECT_EQ(ClampIndex(0, 3), 0);
  EXPECT_EQ(ClampIndex(2, 3), 2);
  EXPECT_EQ(ClampIndex(7, 3), 2);
  EXPECT_EQ(ClampIndex(-1, 0), 0);
  EXPECT_EQ(ClampIndex(4, 0), -1) << "an empty list has no entry to clamp to";
}

}  // namespace
}  // namespace chicane::test
