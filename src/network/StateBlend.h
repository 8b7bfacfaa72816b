#pragma once
// How a copy of another device's object closes on the state its owner last sent: the
// received position carried forward by the received velocity, then a fixed share of the
// remaining gap per physics step. No snap and no limit on the extrapolation: a copy always
// moves by the blend, however far it is from the target.

#include "platform/Math.h"

namespace chicane {

// Share of the gap closed in one step of `stepSeconds` at `ratePerSecond`, clamped to 0..1.
[[nodiscard]] inline float BlendFactor(float stepSeconds, float ratePerSecond) {
  return std::clamp(stepSeconds * ratePerSecond, 0.0f, 1.0f);
}

// Where the owner's object is now, seen from a copy: `received` moved on by `velocity` for
// the `sinceReceived` seconds since the state arrived.
[[nodiscard]] inline Vector3 ExtrapolatedPosition(Vector3 received, Vector3 velocity, float sinceReceived) {
  return received + velocity * sinceReceived;
}

[[nodiscard]] inline Vector3 BlendPosition(Vector3 current, Vector3 target, float factor) {
  return current + (target - current) * factor;
}

// Normalised linear blend along the shorter arc.
[[nodiscard]] inline Quaternion BlendRotation(Quaternion current, Quaternion target, float factor) {
  if (Dot(current, target) < 0) target = {-target.x, -target.y, -target.z, -target.w};
  return Quaternion{current.x + (target.x - current.x) * factor, current.y + (target.y - current.y) * factor,
                    current.z + (target.z - current.z) * factor, current.w + (target.w - current.w) * factor}
      .Normalized();
}

}  // namespace chicane
