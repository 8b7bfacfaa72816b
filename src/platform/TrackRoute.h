#pragma once
// The line the computer driver follows round a track: points in driving order, closed from
// the last back to the first, on the road surface.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace chicane {

class TrackRoute : public Component {
 public:
  std::vector<Vector3> points;  // world positions, metres

  static void Fields(auto& f) { f.Field("points", &TrackRoute::points); }
};

}  // namespace chicane
