#pragma once
// The eye of a scene: a presenter draws the world from the first active camera's node,
// looking along its forward axis. A scene without one shows its interface alone.

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Math.h"

namespace chicane {

class Camera : public Component {
 public:
  float fieldOfView = 60;      // degrees, vertical
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000;   // metres
  Color backgroundColor{0.45f, 0.62f, 0.85f, 1};

  static void Fields(auto& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("backgroundColor", &Camera::backgroundColor);
  }
};

}  // namespace chicane
