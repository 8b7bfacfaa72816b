// The combat lines of a ride and the table counted from them.

#include "app/CombatTally.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace chicane::test {
namespace {

// Closing the stream flushes the table into the buffer, so the buffer is read only after fclose.
// The buffer starts zeroed, so printing nothing gives an empty string.
std::string Printed(const app::CombatTally& tally) {
  char buffer[2048] = {};
  std::FILE* out = fmemopen(buffer, sizeof buffer, "w");
  tally.Print(out);
  std::fclose(out);
  return buffer;
}

TEST(CombatTally, CountsShotsHitsBothWaysAndPickupsPerCar) {
  app::CombatTally tally;
  struct Line {
    const char* text;
    bool combat;
  };
  // The columns are shots, hits dealt, hits taken and pickups. Ann fires twice, hits Bob once and
  // is hit once by the mine: 2 1 1 0. The departed player gets a row for that mine without having
  // fired.
  const std::vector<Line> lines = {
      {"Shot: Ann fired Gun (Slow), 9 left", true},
      {"Shot: Ann fired Gun (Slow), 8 left", true},
      {"Hit: Bob by Slow from Ann", true},
      {"Effect: Bob knocked back by Slow, speed 20.0 -> 15.8 m/s", true},
      {"Hit: Ann by Mine from a departed player", true},
      {"Pickup: Bob collected Boost", true},
      {"Effect ended: Bob top speed back to 170 km/h", true},
      {"Start", false},
      {"Shot in the dark", false},
  };
  // Effect lines are recognised as combat but add to no column. "Shot in the dark" is refused
  // although it begins with a known word.
  for (const Line& l : lines) EXPECT_EQ(tally.Take(l.text), l.combat) << l.text;
  const std::string table = Printed(tally);
  EXPECT_NE(table.find("Ann                   2      1      1        0\n"), std::string::npos) << table;
  EXPECT_NE(table.find("Bob                   0      0      1        1\n"), std::string::npos) << table;
  EXPECT_NE(table.find("a departed player      0      1      0        0\n"), std::string::npos) << table;
}

TEST(CombatTally, PrintsNothingWhenNobodyFought) {
  app::CombatTally tally;
  EXPECT_FALSE(tally.Take("Countdown"));
  EXPECT_EQ(Printed(tally), "");
}

}  // namespace
}  // namespace chicane::test
