/*
 * Turns a failure count into seconds: 1 gives 5, 4 gives 40, 7 gives 320 cut to 300.
 */
#include "ads/LoadRetry.h"

#include <algorithm>

namespace chicane {

float LoadRetryDelay(std::int32_t failures) {
  constexpr float kFirst = 5;
  constexpr float kLongest = 300;
  // The clamp bounds the shift below, so a count of 0 or a very large one stays defined.
  const std::int32_t doublings = std::clamp(failures - 1, 0, 16);
  return std::min(kFirst * static_cast<float>(1 << doublings), kLongest);
}

}  // namespace chicane
