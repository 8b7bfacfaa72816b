// The server's table of connections: what it finds after any mix of additions and removals,
// checked against a standard map, and values that stay put while others come and go.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "rooms/PeerTable.h"

namespace chicane::rooms::testing {
namespace {

struct IdPattern {
  const char* name;
  PeerId (*make)(std::uint64_t n);
};

// Ids as transports make them, and ones that crowd the same homes.
const IdPattern kPatterns[] = {
    {"counted from 1", [](std::uint64_t n) { return PeerId{n + 1}; }},
    {"a slot under a serial", [](std::uint64_t n) { return PeerId{(n + 1) << 16 | (n % 7)}; }},
    {"multiples of a large power of two", [](std::uint64_t n) { return PeerId{(n + 1) << 40}; }},
};

TEST(PeerTable, FindsWhatAStandardMapFindsThroughAdditionsRemovalsAndGrowth) {
  for (const IdPattern& pattern : kPatterns) {
    SCOPED_TRACE(pattern.name);
    PeerTable<int> table;
    std::map<PeerId, int> expected;
    std::mt19937_64 random(7);
    // Ids drawn from a pool a little larger than what is held at once, so that removals leave
    // holes inside probe runs and the same ids come back.
    constexpr std::uint64_t kPool = 600;
    for (int step = 0; step < 20000; ++step) {
      const PeerId id = pattern.make(random() % kPool);
      if (random() % 3 == 0) {
        table.Erase(id);
        expected.erase(id);
      } else {
        table[id] = step;
        expected[id] = step;
      }
      if (step % 97 == 0) {
        ASSERT_EQ(table.Size(), expected.size()) << "step " << step;
        for (std::uint64_t n = 0; n < kPool; ++n) {
          const PeerId probe = pattern.make(n);
          const auto it = expected.find(probe);
          const int* found = table.Find(probe);
          ASSERT_EQ(found != nullptr, it != expected.end()) << "id " << probe << ", step " << step;
          if (found != nullptr) {
            ASSERT_EQ(*found, it->second) << "id " << probe;
          }
        }
      }
    }
    std::map<PeerId, int> visited;
    table.ForEach([&](PeerId id, const int& value) { EXPECT_TRUE(visited.emplace(id, value).second); });
    EXPECT_EQ(visited, expected);
  }
}

TEST(PeerTable, AValueStaysWhereItWasWhileTheTableGrowsAndOthersGo) {
  PeerTable<int> table;
  int& kept = table[5];
  kept = 55;
  for (PeerId id = 100; id < 1100; ++id) table[id] = 1;
  for (PeerId id = 100; id < 1100; id += 2) table.Erase(id);
  EXPECT_EQ(&table[5], &kept);
  EXPECT_EQ(kept, 55);
  EXPECT_EQ(table.Size(), 501u);
  table.Erase(5);
  EXPECT_EQ(table.Find(5), nullptr);
  table.Erase(5);  // absent: nothing happens
  EXPECT_EQ(table.Size(), 500u);
}

}  // namespace
}  // namespace chicane::rooms::testing
