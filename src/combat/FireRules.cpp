#include "combat/FireRules.h"

#include <algorithm>

namespace chicane {

namespace {
constexpr float kAimDegrees = 8;       // a ranged shot's cone either side of the heading
constexpr float kDropDegrees = 25;     // a dropped one's cone either side of straight behind
constexpr float kDropDistance = 15;    // metres: how close a follower must be
constexpr float kNearest = 1;          // metres: closer than this is the shooter itself
}  // namespace

std::int32_t RefilledAmmo(std::int32_t currentAmmo, std::int32_t maxAmmo, std::int32_t amount) {
  if (amount < 0) return maxAmmo;
  return static_cast<std::int32_t>(std::min<std::int64_t>(maxAmmo, std::int64_t{currentAmmo} + amount));
}

bool TargetInSights(Vector3 shooter, Vector3 forward, Vector3 target, float range) {
  Vector3 to = target - shooter;
  to.y = 0;
  forward.y = 0;
  const float distance = to.Magnitude();
  if (distance < kNearest || forward.SqrMagnitude() == 0) return false;
  if (range > 0) return distance <= range && Angle(forward, to) <= kAimDegrees;
  return distance <= kDropDistance && Angle(-forward, to) <= kDropDegrees;
}

}  // namespace chicane
