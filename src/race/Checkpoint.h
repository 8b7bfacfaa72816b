#pragma once
// A checkpoint trigger volume of the track. The `next` links form a closed ring in driving
// order; the ring's first checkpoint is the scene object named "Checkpoint1".

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Ref.h"

namespace chicane {

class Checkpoint : public Component {
 public:
  bool isStartFinish = false;  // passing it completes a lap
  Ref<Checkpoint> next;        // empty only in broken track data: no checkpoint counts after it

  static void Fields(auto& f) {
    f.Field("isStartFinish", &Checkpoint::isStartFinish);
    f.Field("next", &Checkpoint::next);
  }
};

}  // namespace chicane
