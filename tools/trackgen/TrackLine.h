#pragma once
// The centre line of a track: the closed control polygon of its shape smoothed and sampled at
// an even spacing, the directions along it, and the checks that make a line drivable.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace chicane::trackgen {

inline constexpr float kSpacing = 5;     // metres between centre-line points
inline constexpr float kMinRadius = 22;  // metres: tighter bends fold the inner wall

// Points every kSpacing metres along the smoothed closed line, starting at the first control.
[[nodiscard]] std::vector<Vector3> CenterLine(const std::vector<Vector2>& controls);
[[nodiscard]] float LineLength(const std::vector<Vector3>& line);
// Unit direction of travel at point i.
[[nodiscard]] Vector3 Direction(const std::vector<Vector3>& line, std::size_t i);
// Unit vector to the right of a horizontal direction.
[[nodiscard]] Vector3 RightOf(Vector3 direction);
// Why the line cannot carry a road of `clearance` metres wall to wall, or nothing when it can.
[[nodiscard]] std::optional<std::string> Check(const std::vector<Vector3>& line, float clearance);
// The closed line cut into runs no longer than `maxLength` that stray at most `tolerance`
// metres from their chords, as pairs of point indexes [first, last]; the last run ends at
// point n, which is point 0 again.
[[nodiscard]] std::vector<std::pair<std::size_t, std::size_t>> StraightRuns(const std::vector<Vector3>& line,
                                                                            float maxLength, float tolerance);

}  // namespace chicane::trackgen
