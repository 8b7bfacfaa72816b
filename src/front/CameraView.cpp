/*
 * Builds one world-to-clip matrix from the eye's pose and the window's size, then maps points
 * through it to pixels; a moved eye or a resized window needs a new object.
 */
#include "front/CameraView.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Transform.h"

namespace chicane::front {

CameraView::CameraView(const Transform& eye, const Camera& camera, int width, int height)
    : eye_(eye.position()), width_(std::max(width, 1)), height_(std::max(height, 1)) {
  const Quaternion r = eye.rotation();
  // The inverse of the eye's pose, then the engine's forward (+Z) turned into OpenGL's −Z.
  const Mat4 toEye = Mat4::Scaling({1, 1, -1}) * Mat4::Rotation(r.Inverse()) * Mat4::Translation(-eye_);
  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  worldToClip_ = Mat4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane) * toEye;
}

std::optional<Vector2> CameraView::Project(Vector3 world) const {
  float w = 0;
  const Vector3 clip = worldToClip_.Apply(world, w);
  // w is the distance ahead of the eye along its forward axis, so the division below never meets
  // zero.
  if (w <= 1e-6f) return std::nullopt;
  const float x = clip.x / w, y = clip.y / w;
  // In a window of 1280 by 720, x = y = 0.5 lands at (960, 180).
  return Vector2{(x + 1) * 0.5f * static_cast<float>(width_), (1 - y) * 0.5f * static_cast<float>(height_)};
}

}  // namespace chicane::front
