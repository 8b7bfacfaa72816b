/*
 * Holds the arithmetic and text rules the games server applies to steps, scores and names, with no
 * state of its own.
 */
#include "services/GamesRules.h"

#include <algorithm>
#include <cmath>

#include "platform/Trim.h"

namespace chicane::games {

// The sum is taken in 64 bits so that it cannot overflow, and a negative `add` counts as 0: 8 plus
// 5 of 10 gives 10. `total` must not be negative, as std::clamp needs its bounds in order.
std::int32_t StepsAfter(std::int32_t current, std::int32_t add, std::int32_t total) {
  const std::int64_t sum = std::int64_t{current} + std::max(add, 0);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, total));
}

std::int32_t StepsForPercent(double percent, std::int32_t total) {
  if (percent >= 100) return total;
  if (percent <= 0) return 0;
  // Rounding down keeps a partial result from completing: 99.9 percent of 10 is 9.99, so 9 steps.
  return std::min(total, static_cast<std::int32_t>(std::floor(percent / 100 * total)));
}

bool Improves(std::optional<std::int64_t> best, std::int64_t score) { return !best || score > *best; }

std::string CleanDisplayName(std::string_view wanted) {
  std::string name(wanted);
  for (char& c : name) {
    // Without the unsigned cast, the bytes of a UTF-8 letter could be negative where char is
    // signed, and would be blanked as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = ' ';
  }
  const std::string_view trimmed = Trim(name);
  return trimmed.empty() ? std::string("Player") : std::string(trimmed);
}

}  // namespace chicane::games
