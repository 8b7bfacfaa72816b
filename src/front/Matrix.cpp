/*
 * Builds transforms and multiplies them for column vectors, so in a product the right-hand matrix
 * acts first. The simple builders start from the identity that Mat4 defaults to and overwrite just
 * the cells they need.
 */
#include "front/Matrix.h"

#include <cmath>

namespace chicane::front {

Mat4 Mat4::Translation(Vector3 t) {
  Mat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Scaling(Vector3 s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Mat4 Mat4::Rotation(Quaternion q) {
  Mat4 r;
  // A matrix sends each unit axis to its own column, so the rotated axes are the columns.
  const Vector3 axes[3] = {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  return r;
}

Mat4 Mat4::Pose(Vector3 position, Quaternion rotation, Vector3 scale) {
  return Translation(position) * Rotation(rotation) * Scaling(scale);
}

Mat4 Mat4::Perspective(float fovY, float aspect, float near, float far) {
  const float f = 1.0f / std::tan(fovY * kDegToRad * 0.5f);
  Mat4 r;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // Depth runs from -1 at near to 1 at far. With near 1 and far 3 these cells are -2 and -3: z =
  // -1 gives (2 - 3) / 1 = -1, z = -3 gives (6 - 3) / 3 = 1.
  r.at(2, 2) = (far + near) / (near - far);
  r.at(2, 3) = 2 * far * near / (near - far);
  // Puts -z into w, which the later division uses to shrink distant things.
  r.at(3, 2) = -1;
  r.at(3, 3) = 0;
  return r;
}

Mat4 Mat4::Screen(float width, float height) {
  Mat4 r;
  r.at(0, 0) = 2 / width;
  r.at(1, 1) = -2 / height;
  r.at(0, 3) = -1;
  r.at(1, 3) = 1;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
      r.at(i, j) = s;
    }
  }
  return r;
}

Vector3 Mat4::Apply(Vector3 p, float& w) const {
  const float v[4] = {p.x, p.y, p.z, 1};
  float out[4];
  for (int i = 0; i < 4; ++i) out[i] = at(i, 0) * v[0] + at(i, 1) * v[1] + at(i, 2) * v[2] + at(i, 3) * v[3];
  w = out[3];
  return {out[0], out[1], out[2]};
}

}  // namespace chicane::front
