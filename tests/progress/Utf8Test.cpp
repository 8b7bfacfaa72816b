#include "progress/Utf8.h"

#include <gtest/gtest.h>

namespace chicane {
namespace {

constexpr const char* R = "\xEF\xBF\xBD";

TEST(ReplaceMalformedUtf8, ReplacesEachMaximalIllFormedSubsequence) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"\xC3\xBC\xE6\x97\xA5\xF0\x9F\x9A\x97", "\xC3\xBC\xE6\x97\xA5\xF0\x9F\x9A\x97"},  // 2, 3 and 4 bytes
      {"\x80", R},                                        // lone continuation byte
      {"\xC0\xAF", std::string(R) + R},                   // overlong lead bytes are never valid
      {"\xE0\x80\xAF", std::string(R) + R + R},           // overlong three-byte form
      {"\xED\xA0\x80", std::string(R) + R + R},           // surrogate
      {"\xF4\x90\x80\x80", std::string(R) + R + R + R},   // above U+10FFFF
      {"\xF5", R},                                        // never a lead byte
      {"\xE6\x97", R},                                    // cut off at the end
      {"\xF0\x9F\x9A" "x", std::string(R) + "x"},         // cut off before ASCII
      {std::string("a\0b", 3), std::string("a\0b", 3)},   // NUL is valid
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceMalformedUtf8(c.in), c.out);
}

}  // namespace
}  // namespace chicane
