// The Device log keeps its newest lines, in order, and no more than a bound; the echo sees all.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/Log.h"

namespace chicane::test {
namespace {

TEST(Log, KeepsTheNewestLinesInOrderWithinABoundWhileTheEchoSeesEveryLine) {
  Log log;
  std::size_t echoed = 0;
  log.SetEcho([&](std::string_view) { ++echoed; });
  const std::size_t total = 2 * Log::kKeptLines + 5;
  for (std::size_t n = 1; n <= total; ++n) {
    log.Write(std::to_string(n));
    const auto& lines = log.Lines();
    ASSERT_LT(lines.size(), 2 * Log::kKeptLines) << "after line " << n;
    ASSERT_GE(lines.size(), std::min(n, Log::kKeptLines)) << "after line " << n;
    ASSERT_EQ(lines.back(), std::to_string(n));
  }
  const auto& lines = log.Lines();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    ASSERT_EQ(std::stoul(lines[i]), std::stoul(lines[i - 1]) + 1) << "no line lost or reordered among those kept";
  }
  EXPECT_EQ(echoed, total);
  EXPECT_TRUE(log.Contains(std::to_string(total - Log::kKeptLines + 1)));
  EXPECT_FALSE(log.Contains("1"));
}

}  // namespace
}  // namespace chicane::test
