#pragma once
// The combat lines of a ride counted per car, for the table at its end: shots fired, hits
// landed and taken, pickups collected. It reads the lines the combat components write to
// each Device's log ("Shot: ...", "Hit: ...", "Pickup: ...", "Effect...: ...").

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace chicane::app {

class CombatTally {
 public:
  // Counts `line` when it is a combat line; false for any other.
  bool Take(std::string_view line);
  // One row per car, in name order; nothing when no car fought.
  void Print(std::FILE* out) const;

 private:
  struct Counts {
    int shots = 0;
    int hitsLanded = 0;
    int hitsTaken = 0;
    int pickups = 0;
  };
  std::map<std::string, Counts, std::less<>> cars_;
};

}  // namespace chicane::app
