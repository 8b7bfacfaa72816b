// Names lose the blanks at their ends and nothing else.

#include <gtest/gtest.h>

#include "platform/Trim.h"

namespace chicane::test {
namespace {

TEST(Trim, DropsBlanksAtTheEndsOnly) {
  struct Case {
    std::string_view text;
    std::string_view trimmed;
  };
  for (const Case& c : {Case{"Alex", "Alex"}, Case{"  Alex ", "Alex"}, Case{"\tAl ex\r\n", "Al ex"},
                        Case{" \f\v ", ""}, Case{"", ""}, Case{"A", "A"}, Case{" Jo\xC3\xA9 ", "Jo\xC3\xA9"}}) {
    EXPECT_EQ(Trim(c.text), c.trimmed) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace chicane::test
