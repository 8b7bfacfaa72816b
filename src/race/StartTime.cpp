/*
 * Checks a received race start against the shared clock and turns the seconds left into a digit.
 */
#include "race/StartTime.h"

#include <cmath>

namespace chicane {

bool IsPlausibleStart(double start, double now, double countdownSeconds) {
  if (!std::isfinite(start) || !std::isfinite(now)) return false;
  const double ahead = start - now;
  // With a 4 s countdown, starts from 30 s ago to 34 s ahead pass, both ends included.
  return ahead >= -kStartSlackSeconds && ahead <= countdownSeconds + kStartSlackSeconds;
}

std::int32_t CountdownDigit(double secondsLeft) { return static_cast<std::int32_t>(secondsLeft) + 1; }

}  // namespace chicane
