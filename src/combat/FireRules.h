#pragma once
// The rules of weapons as pure functions: how a refill changes a weapon's ammunition, and
// when a computer driver pulls the trigger.

#include <cstdint>

#include "platform/Math.h"

namespace chicane {

// A negative `amount` fills to `maxAmmo`; otherwise `amount` is added, never beyond
// `maxAmmo`. A weapon above its maximum (the start value may be) drops to it on any refill.
[[nodiscard]] std::int32_t RefilledAmmo(std::int32_t currentAmmo, std::int32_t maxAmmo, std::int32_t amount);

// Whether a computer driver fires at `target`: a projectile that flies (`range` metres) at a
// car ahead within range and a few degrees of the heading; one that stays (`range` 0) when a
// car follows close behind.
[[nodiscard]] bool TargetInSights(Vector3 shooter, Vector3 forward, Vector3 target, float range);

}  // namespace chicane
