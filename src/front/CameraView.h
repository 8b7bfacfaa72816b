#pragma once
// What a camera sees in a window of a given size: the matrix from the engine's world to
// OpenGL's clip space, and where a world point lands in the window's pixels. Tests use the
// same projection to know where the road and the cars must appear.

#include <optional>

#include "front/Matrix.h"
#include "platform/Math.h"

namespace chicane {
class Camera;
class Transform;
}  // namespace chicane

namespace chicane::front {

class CameraView {
 public:
  CameraView(const Transform& eye, const Camera& camera, int width, int height);

  [[nodiscard]] const Mat4& worldToClip() const { return worldToClip_; }
  [[nodiscard]] Vector3 eyePosition() const { return eye_; }
  // Pixels from the window's top-left corner; nothing for a point behind the eye.
  [[nodiscard]] std::optional<Vector2> Project(Vector3 world) const;

 private:
  Mat4 worldToClip_;
  Vector3 eye_;
  int width_, height_;
};

}  // namespace chicane::front
