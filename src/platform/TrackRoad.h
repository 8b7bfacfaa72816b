#pragma once
// The paved road of a track: a closed centre line and a width. The walls stand just outside
// it; the physics surface under it is the track's ground.
// Implemented in physics/TrackRoad.cpp, beside the physics world that does its work.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace chicane {

class TrackRoad : public Component {
 public:
  std::vector<Vector3> centerLine;  // world positions in driving order, closed, metres
  float width = 14;                 // metres, kerb to kerb

  static void Fields(auto& f) {
    f.Field("centerLine", &TrackRoad::centerLine);
    f.Field("width", &TrackRoad::width);
  }

  // Horizontal distance in metres from `position` to the nearest point of the centre line.
  [[nodiscard]] float DistanceFromCenter(Vector3 position) const;
  [[nodiscard]] bool IsOnRoad(Vector3 position) const { return DistanceFromCenter(position) <= width * 0.5f; }
  // Length of the closed centre line, metres.
  [[nodiscard]] float Length() const;
};

}  // namespace chicane
