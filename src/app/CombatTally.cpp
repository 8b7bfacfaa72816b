/*
 * Sorts log lines by their opening words and adds to the counts of the cars they name. Take is fed
 * one line at a time, and Print writes the totals gathered so far. A car gets its row with its
 * first counted event.
 */
#include "app/CombatTally.h"

namespace chicane::app {

namespace {

// The text between `after` and the next `until` in `line`, or nothing.
std::string_view Between(std::string_view line, std::string_view after, std::string_view until) {
  // An empty result stands for no match and for an empty name alike, so callers only test for
  // empty.
  if (!line.starts_with(after)) return {};
  line.remove_prefix(after.size());
  const auto end = until.empty() ? line.size() : line.find(until);
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end);
}

}  // namespace

bool CombatTally::Take(std::string_view line) {
  if (const auto who = Between(line, "Shot: ", " fired "); !who.empty()) {
    cars_[std::string(who)].shots += 1;
    return true;
  }
  if (const auto victim = Between(line, "Hit: ", " by "); !victim.empty()) {
    // "Hit: A by X from B" adds a hit taken to A and a hit landed to B; without " from " only A's
    // count changes.
    cars_[std::string(victim)].hitsTaken += 1;
    if (const auto from = line.rfind(" from "); from != std::string_view::npos) {
      cars_[std::string(line.substr(from + 6))].hitsLanded += 1;
    }
    return true;
  }
  if (const auto who = Between(line, "Pickup: ", " collected "); !who.empty()) {
    cars_[std::string(who)].pickups += 1;
    return true;
  }
  // Effect lines are combat lines but change no count, so on their own they leave the table empty.
  return line.starts_with("Effect: ") || line.starts_with("Effect ended: ");
}

void CombatTally::Print(std::FILE* out) const {
  if (cars_.empty()) return;
  std::fprintf(out, "%-16s %6s %6s %6s %8s\n", "car", "shots", "hits", "taken", "pickups");
  for (const auto& [name, c] : cars_) {
    std::fprintf(out, "%-16s %6d %6d %6d %8d\n", name.c_str(), c.shots, c.hitsLanded, c.hitsTaken, c.pickups);
  }
}

}  // namespace chicane::app
