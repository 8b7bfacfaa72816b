#pragma once
// Marks a checkpoint trigger volume of a track with its place in the ring. The ring runs
// index 1, 2, … n in driving order and closes back to 1; the start/finish checkpoint is the
// last. The race components that count laps sit on the same objects.

#include <cstdint>

#include "platform/Component.h"

namespace chicane {

class TrackCheckpoint : public Component {
 public:
  std::int32_t index = 0;  // 1-based place in the ring; the object is named "Checkpoint" + index
  bool isStartFinish = false;

  static void Fields(auto& f) {
    f.Field("index", &TrackCheckpoint::index);
    f.Field("isStartFinish", &TrackCheckpoint::isStartFinish);
  }
};

}  // namespace chicane
