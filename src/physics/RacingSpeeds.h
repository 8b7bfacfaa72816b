#pragma once
// The speed a driver can hold at each point of a closed route, as a pure function of the
// route and the car: each bend allows sqrt(lateral acceleration × radius), capped by the top
// speed, and every point is lowered so that the car can brake in time for the bends after it.

#include <vector>

#include "platform/Math.h"

namespace chicane {

// Metres per second at each point. `lateral` and `braking` are the accelerations the driver
// dares (m/s²); `top` is the car's top speed (m/s).
[[nodiscard]] std::vector<float> RacingSpeeds(const std::vector<Vector3>& route, float lateral, float braking, float top);

// Radius in metres of the circle through three points; infinite on a straight line.
[[nodiscard]] float BendRadius(Vector3 a, Vector3 b, Vector3 c);

}  // namespace chicane
