#pragma once
// The centre lines of the race tracks: control points in driving order, closed, in metres on
// the ground plane (x right, z forward). The generator smooths them into the road.

#include <vector>

#include "platform/Math.h"

namespace chicane::trackgen {

struct TrackShape {
  int index = 0;                  // the track template is "TrackN" + index, its scene "RaceN" + index
  std::vector<Vector2> controls;  // x, z
  float width = 14;               // metres, kerb to kerb
};

[[nodiscard]] std::vector<TrackShape> TrackShapes();

}  // namespace chicane::trackgen
