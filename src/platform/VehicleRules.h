#pragma once
// Rules about a car's pose and motion, as pure functions so that a table of cases covers them.

#include "platform/Math.h"

namespace chicane {

// Speed below which a car counts as at rest, m/s.
inline constexpr float kRestSpeed = 0.1f;

// Upside down: the car's up axis points below the horizontal, and it is at rest.
[[nodiscard]] inline bool IsFlipped(Vector3 up, Vector3 velocity) {
  return velocity.SqrMagnitude() < kRestSpeed * kRestSpeed && Dot(up, -Vector3::Up()) > 0;
}

// The steering angle in degrees for a steering input at a speed: the full lock at standstill
// narrows towards `highSpeedAngle` at top speed, as a driver's hands do.
[[nodiscard]] inline float SteerAngle(float input, float speedKmh, float topSpeedKmh, float lowSpeedAngle,
                                      float highSpeedAngle) {
  const float t = topSpeedKmh > 0 ? std::clamp(speedKmh / topSpeedKmh, 0.0f, 1.0f) : 0.0f;
  return std::clamp(input, -1.0f, 1.0f) * (lowSpeedAngle + (highSpeedAngle - lowSpeedAngle) * t);
}

// The drive force in newtons for a throttle at a forward speed: full force until the last
// 10 km/h below the top speed, then fading to none at it.
[[nodiscard]] inline float DriveForce(float throttle, float forwardSpeedKmh, float topSpeedKmh, float maxForce) {
  const float headroom = std::clamp((topSpeedKmh - forwardSpeedKmh) / 10.0f, 0.0f, 1.0f);
  return std::clamp(throttle, 0.0f, 1.0f) * maxForce * headroom;
}

}  // namespace chicane
