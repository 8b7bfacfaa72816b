// A player's name as the room carries it: cleaned, trimmed, cut between characters, and
// suffixed without losing the suffix.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "network/Nickname.h"

namespace chicane::test {
namespace {

// Two tables of cases, one for Nickname::Clean and one for Nickname::WithSuffix, compare each
// result byte for byte, and a separate test calls Clean without a limit. Limits count UTF-8 bytes,
// not letters, so the cases mix one-byte and two-byte characters.
struct CleanCase {
  const char* title;
  std::string given;
  std::size_t maxBytes;
  std::string clean;
};

// GoogleTest finds this by argument-dependent lookup and prints the title in place of the struct's
// raw bytes.
void PrintTo(const CleanCase& c, std::ostream* out) { *out << c.title; }

class NicknameClean : public ::testing::TestWithParam<CleanCase> {};

TEST_P(NicknameClean, GivesValidTrimmedTextThatFits) {
  const CleanCase& c = GetParam();
  EXPECT_EQ(Nickname::Clean(c.given, c.maxBytes), c.clean);
}

const std::string kE = "\xC3\xA9";  // é, two bytes

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Literals are split before "B" because a hex escape would take that letter in as another digit.
// "Al ex" cut to 3 bytes ends in a blank, so the ends must be clean after the cut as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, NicknameClean,
    ::testing::Values(CleanCase{"plain", "Alex", 64, "Alex"},
                      CleanCase{"blanks at the ends", "  Alex  ", 64, "Alex"},
                      CleanCase{"only blanks", "   ", 64, "Player"},
                      CleanCase{"empty", "", 64, "Player"},
                      CleanCase{"newline and tab", "Al\nex\tB", 64, "Al ex B"},
                      CleanCase{"a trailing newline", "Alex\n", 64, "Alex"},
                      CleanCase{"C1 control", "A\xC2\x85" "B", 64, "A B"},
                      CleanCase{"malformed bytes", "A\xFF" "B", 64, "A\xEF\xBF\xBD" "B"},
                      CleanCase{"cut between characters", "A" + kE + kE, 4, "A" + kE},
                      CleanCase{"a cut that leaves a blank at the end", "Al ex", 3, "Al"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores here, and names must stay unique
      // after the replacement. The cast matters because isalnum is undefined for negative char
      // values.
      std::string name;
      for (const char ch : std::string(info.param.title)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(NicknameClean, ALongNameOfTwoByteLettersIsCutBetweenThem) {
  const std::string name = "A" + Repeat(kE, 40);  // 81 bytes
  // "A" and 31 two-byte letters make 63 bytes; one more would make 65.
  const std::string clean = Nickname::Clean(name);
  EXPECT_EQ(clean.size(), 63u) << "64 would split an é";
  EXPECT_EQ(clean, name.substr(0, 63));
}

struct SuffixCase {
  const char* title;
  std::string name;
  std::string suffix;
  std::string result;
};

class NicknameSuffix : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(NicknameSuffix, FitsWithTheSuffixWhole) {
  const SuffixCase& c = GetParam();
  const std::string result = Nickname::WithSuffix(c.name, c.suffix);
  EXPECT_EQ(result, c.result);
  EXPECT_LE(result.size(), Nickname::kMaxBytes);
}

// The name gives way, not the suffix: "-37" leaves 61 of 64 bytes, which hold "A" and 30 two-byte
// letters. These titles become test names unchanged, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NicknameSuffix,
    ::testing::Values(SuffixCase{"short", "Alex", "-2", "Alex-2"},
                      SuffixCase{"full", std::string(64, 'A'), "-2", std::string(62, 'A') + "-2"},
                      SuffixCase{"two_byte_letters", "A" + Repeat(kE, 31), "-37", "A" + Repeat(kE, 30) + "-37"},
                      SuffixCase{"cut_between_characters", std::string(61, 'A') + kE, "-2", std::string(61, 'A') + "-2"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace chicane::test
