#include "physics/RacingSpeeds.h"

#include <cmath>
#include <limits>

namespace chicane {

float BendRadius(Vector3 a, Vector3 b, Vector3 c) {
  const float ab = Distance(a, b);
  const float bc = Distance(b, c);
  const float ca = Distance(c, a);
  const float twiceArea = Cross(b - a, c - a).Magnitude();
  if (twiceArea < 1e-6f) return std::numeric_limits<float>::infinity();
  return ab * bc * ca / (2.0f * twiceArea);
}

std::vector<float> RacingSpeeds(const std::vector<Vector3>& route, float lateral, float braking, float top) {
  const std::size_t n = route.size();
  std::vector<float> speed(n, top);
  if (n < 5) return speed;
  for (std::size_t i = 0; i < n; ++i) {
    // Points two apart either side smooth out the small steps of a sampled line.
    const float r = BendRadius(route[(i + n - 2) % n], route[i], route[(i + 2) % n]);
    speed[i] = std::min(top, std::sqrt(lateral * r));
  }
  // Twice round, so that a bend just after the last point still slows the first ones.
  for (std::size_t k = 0; k < 2 * n; ++k) {
    const std::size_t i = (2 * n - 1 - k) % n;
    const std::size_t next = (i + 1) % n;
    const float d = Distance(route[i], route[next]);
    speed[i] = std::min(speed[i], std::sqrt(speed[next] * speed[next] + 2.0f * braking * d));
  }
  return speed;
}

}  // namespace chicane
