/*
 * Makes two of these trackers compare as equal, whatever they hold.
 */
#include "race/CarRaceControl2.h"

namespace chicane {

std::int32_t CarRaceControl2::CompareTo(const CarRaceControl2& /*other*/) const { return 0; }

}  // namespace chicane
