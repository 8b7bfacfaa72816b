#pragma once
// 4x4 matrices for drawing, column-major as OpenGL reads them. They act on the engine's
// left-handed coordinates; only the camera's matrix turns them into OpenGL's right-handed
// eye space.

#include <array>

#include "platform/Math.h"

namespace chicane::front {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  [[nodiscard]] float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
  [[nodiscard]] float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

  [[nodiscard]] static Mat4 Translation(Vector3 t);
  [[nodiscard]] static Mat4 Scaling(Vector3 s);
  [[nodiscard]] static Mat4 Rotation(Quaternion q);
  // Position, then rotation, then scale, as a scene node places its object.
  [[nodiscard]] static Mat4 Pose(Vector3 position, Quaternion rotation, Vector3 scale);
  // From OpenGL eye space to clip space; fovY in degrees.
  [[nodiscard]] static Mat4 Perspective(float fovY, float aspect, float near, float far);
  // Pixels to clip space: (0, 0) the top-left corner.
  [[nodiscard]] static Mat4 Screen(float width, float height);

  [[nodiscard]] Mat4 operator*(const Mat4& o) const;
  // x, y, z of the product with (p, 1), and its w in `w`.
  [[nodiscard]] Vector3 Apply(Vector3 p, float& w) const;
};

}  // namespace chicane::front
