/*
 * Turns a closed polygon of control points into an evenly spaced centre line, then measures, tests
 * and divides that line. CenterLine first samples a smooth curve densely, then walks those samples
 * to place the final points. The closing point is not repeated: the last point joins the first, so
 * neighbours are found modulo the size. Check and StraightRuns expect such a line, and Check
 * converts metres to point counts through kSpacing.
 */
#include "TrackLine.h"

#include <cmath>

#include "physics/RacingSpeeds.h"

namespace chicane::trackgen {
namespace {

constexpr int kSamplesPerControl = 64;

Vector3 At(Vector2 p) { return {p.x, 0, p.y}; }

// Centripetal Catmull-Rom through the closed control polygon, densely sampled: it passes
// through every control point and never loops inside a segment.
std::vector<Vector3> Smooth(const std::vector<Vector2>& controls) {
  // Neighbouring controls must differ: the knots grow by the square root of their distance, and
  // equal knots would divide by zero below.
  std::vector<Vector3> out;
  const std::size_t n = controls.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3 p0 = At(controls[(i + n - 1) % n]), p1 = At(controls[i]);
    const Vector3 p2 = At(controls[(i + 1) % n]), p3 = At(controls[(i + 2) % n]);
    const auto knot = [](float t, Vector3 a, Vector3 b) { return t + std::sqrt(Distance(a, b)); };
    const float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    // Stops short of p2, which the next segment emits as its own p1, so no control appears twice.
    for (int k = 0; k < kSamplesPerControl; ++k) {
      const float t = t1 + (t2 - t1) * static_cast<float>(k) / kSamplesPerControl;
      // Repeated linear blends, three, then two, then one; at t = t1 they all collapse to p1.
      const Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
      const Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
      const Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
      const Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
      const Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
      out.push_back(b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1)));
    }
  }
  return out;
}

// Points every kSpacing metres (adjusted to close evenly) along the closed polyline.
std::vector<Vector3> Resample(const std::vector<Vector3>& dense) {
  const std::size_t m = dense.size();
  const float total = LineLength(dense);
  // A length of 1003 m gives 201 points, 4.99 m apart.
  const int count = static_cast<int>(std::round(total / kSpacing));
  const float step = total / static_cast<float>(count);
  std::vector<Vector3> out;
  std::size_t i = 0;
  float walked = 0;  // arc length at dense[i]
  for (int k = 0; k < count; ++k) {
    const float s = step * static_cast<float>(k);
    // s only grows, so i and walked carry over between points and the dense line is walked once.
    while (walked + Distance(dense[i], dense[(i + 1) % m]) < s) {
      walked += Distance(dense[i], dense[(i + 1) % m]);
      ++i;
    }
    const Vector3 a = dense[i], b = dense[(i + 1) % m];
    const float len = Distance(a, b);
    out.push_back(len > 0 ? Lerp(a, b, (s - walked) / len) : a);
  }
  return out;
}

}  // namespace

std::vector<Vector3> CenterLine(const std::vector<Vector2>& controls) { return Resample(Smooth(controls)); }

float LineLength(const std::vector<Vector3>& line) {
  float total = 0;
  for (std::size_t i = 0; i < line.size(); ++i) total += Distance(line[i], line[(i + 1) % line.size()]);
  return total;
}

// Uses the chord between both neighbours, so point i itself has no influence; adding n keeps the
// unsigned index from wrapping at 0.
Vector3 Direction(const std::vector<Vector3>& line, std::size_t i) {
  const std::size_t n = line.size();
  return (line[(i + 1) % n] - line[(i + n - 1) % n]).Normalized();
}

Vector3 RightOf(Vector3 direction) { return Vector3{direction.z, 0, -direction.x}.Normalized(); }

std::optional<std::string> Check(const std::vector<Vector3>& line, float clearance) {
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float r = BendRadius(line[(i + n - 2) % n], line[i], line[(i + 2) % n]);
    if (r < kMinRadius) return "bend of radius " + std::to_string(r) + " m at point " + std::to_string(i);
  }
  // Points closer along the line than this are neighbours, not another pass of the road.
  const auto apart = static_cast<std::size_t>(4 * clearance / kSpacing);
  // With a clearance of 20 m, apart is 16 points; the second condition also skips neighbours
  // across the closing seam.
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + apart; j + apart < n + i && j < n; ++j) {
      if (Distance(line[i], line[j]) < clearance) {
        return "road passes too near itself at points " + std::to_string(i) + " and " + std::to_string(j);
      }
    }
  }
  return std::nullopt;
}

// Greedy: each run grows until its chord reaches maxLength or a point strays, but a single step is
// always accepted, so the loop advances.
std::vector<std::pair<std::size_t, std::size_t>> StraightRuns(const std::vector<Vector3>& line, float maxLength,
                                                                     float tolerance) {
  const std::size_t n = line.size();
  const auto at = [&](std::size_t k) { return line[k % n]; };
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  std::size_t a = 0;
  while (a < n) {
    std::size_t b = a + 1;
    while (b < n && Distance(at(a), at(b + 1)) < maxLength) {
      const Vector3 chord = (at(b + 1) - at(a)).Normalized();
      bool straight = true;
      // Each extension moves the chord, so every inner point is tested again; crossing with a unit
      // chord gives the perpendicular distance.
      for (std::size_t k = a + 1; k <= b && straight; ++k) {
        straight = Cross(chord, at(k) - at(a)).Magnitude() < tolerance;
      }
      if (!straight) break;
      ++b;
    }
    runs.emplace_back(a, b);
    // The next run starts at the point where this one ended, leaving no gap.
    a = b;
  }
  return runs;
}

}  // namespace chicane::trackgen
