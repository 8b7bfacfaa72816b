#pragma once
// A camera that follows a car from behind and above, easing towards its place so that the
// view does not jerk with every bump. A new target is taken up in place: easing from wherever
// the camera stood before (the scene's origin, at a race's start) would fly it in across the
// grid, through the cars between.
// Implemented in physics/ChaseCamera.cpp, beside the physics world that does its work.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace chicane {

class Transform;

class ChaseCamera : public Component {
 public:
  Ref<GameObject> target;   // the followed node's object; empty: the camera stays put
  float distance = 7;       // metres behind the target
  float height = 2.5f;      // metres above it
  float followRate = 6;     // share of the gap closed per second

  static void Fields(auto& f) {
    f.Field("target", &ChaseCamera::target);
    f.Field("distance", &ChaseCamera::distance);
    f.Field("height", &ChaseCamera::height);
    f.Field("followRate", &ChaseCamera::followRate);
  }

  void SetTarget(Transform* node);
  [[nodiscard]] Transform* targetNode() const;

 protected:
  void LateUpdate() override;

 private:
  Ref<GameObject> _placedBehind;  // the target the camera already stands behind
};

}  // namespace chicane
