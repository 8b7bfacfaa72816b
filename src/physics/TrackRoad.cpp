#include "platform/TrackRoad.h"

#include <cmath>
#include <limits>

namespace chicane {

float TrackRoad::DistanceFromCenter(Vector3 position) const {
  const std::size_t n = centerLine.size();
  if (n == 0) return std::numeric_limits<float>::infinity();
  const Vector3 p = Flat(position);
  // The nearest by squared distance, one root at the end: the root keeps the order of its
  // arguments, so this is the least distance itself, to the last bit.
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3 a = Flat(centerLine[i]);
    const Vector3 ab = Flat(centerLine[(i + 1) % n]) - a;
    const float len2 = ab.SqrMagnitude();
    const float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, (p - (a + ab * t)).SqrMagnitude());
  }
  return std::sqrt(best);
}

float TrackRoad::Length() const {
  float length = 0;
  for (std::size_t i = 0; i < centerLine.size(); ++i) {
    length += Distance(centerLine[i], centerLine[(i + 1) % centerLine.size()]);
  }
  return length;
}

}  // namespace chicane
