/*
 * Numbers cars in race order around the places already fixed.
 */
#include "race/RacePositions.h"

#include <set>

namespace chicane {

std::vector<std::int32_t> AssignPositions(const std::vector<std::optional<std::int32_t>>& fixed) {
  std::set<std::int32_t> taken;
  for (const auto& f : fixed) {
    if (f) taken.insert(*f);
  }
  std::vector<std::int32_t> out;
  out.reserve(fixed.size());
  std::int32_t next = 1;
  // For {none, 1, none} the result is 2, 1, 3, because the first pass has already reserved 1.
  for (const auto& f : fixed) {
    if (f) {
      out.push_back(*f);
      continue;
    }
    while (taken.contains(next)) ++next;
    out.push_back(next++);
  }
  return out;
}

}  // namespace chicane
