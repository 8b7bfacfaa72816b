#pragma once
// The car state stream as the race writes it: four driver inputs, pose, velocity and four
// wheel poses, 15 values.

#include "platform/Value.h"

namespace chicane::rooms::bench {

[[nodiscard]] inline Values CarState(float t) {
  Values v{0.25f * t, 1.0f, 0.0f, 0.0f, Vector3{t, 0.5f, -t}, Quaternion{0, 0.38f, 0, 0.92f}, Vector3{12, 0, 3}};
  for (int wheel = 0; wheel < 4; ++wheel) {
    v.push_back(Vector3{wheel < 2 ? 0.8f : -0.8f, 0.3f, wheel % 2 ? 1.4f : -1.3f});
    v.push_back(Quaternion{0.1f * t, 0.38f, 0, 0.92f});
  }
  return v;
}

// A car state whose steering input carries the time it was sent, seconds on the sender's
// clock, so that a receiver on the same clock can tell how long it travelled.
[[nodiscard]] inline Values StampedCarState(double sentAt) {
  Values v = CarState(static_cast<float>(sentAt));
  v[0] = static_cast<float>(sentAt);
  return v;
}

}  // namespace chicane::rooms::bench
