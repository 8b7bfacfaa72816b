/*
 * Builds, blends, compares and takes apart rotations held as quaternions. Euler multiplies three
 * AngleAxis turns, and EulerAngles undoes exactly that product, so the two must change together.
 * Angle and EulerAngles expect unit quaternions, since Inverse only negates the axis part.
 */
#include "platform/Math.h"

namespace chicane {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const Quaternion qx = AngleAxis(xDeg, Vector3::Right());
  const Quaternion qy = AngleAxis(yDeg, Vector3::Up());
  const Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
  // The rightmost factor acts on a vector first: Z, then X, then Y.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  // A unit quaternion holds half the angle: 90 degrees about Y gives {0, 0.707, 0, 0.707}.
  const float half = deg * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0) return Identity();
  Vector3 r = Cross(up, f).Normalized();
  if (r.SqrMagnitude() == 0) {
    // Forward is parallel to up: any right-angle partner will do.
    r = Cross(std::abs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f).Normalized();
  }
  const Vector3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  const float trace = r.x + u.y + f.z;
  Quaternion q;
  // Each branch solves for one component first and divides by s, four times that component. The
  // tests pick one that is at least about 0.5, so s never nears 0. With no rotation the trace is
  // 3, s is 4 and w is 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of qy * qx * qz: pitch about X from the matrix element that only it touches.
  const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  float ex, ey, ez;
  // Near a pitch of ±90 degrees the Y and Z turns share an axis and only their combination can be
  // recovered. Y takes all of it: Euler(90, 30, 10) reads back as (90, 20, 0).
  if (std::abs(sinX) > 0.9999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  }
  auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

float Angle(Quaternion a, Quaternion b) {
  // From the relative rotation's axis part: acos of a dot product near 1 loses the small
  // angles that blending converges through.
  const Quaternion r = a.Inverse() * b;
  const float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // q and −q are the same rotation; dropping w's sign keeps the result within 0 to 180.
  return 2.0f * std::atan2(v, std::abs(r.w)) * kRadToDeg;
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = Dot(a, b);
  // Negating b leaves its rotation unchanged but brings it to a's side, which gives the shorter
  // arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Here sin(theta) is close to 0, so blend linearly and renormalise rather than divide by it.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float theta = std::acos(d);
  const float sa = std::sin((1 - t) * theta) / std::sin(theta);
  const float sb = std::sin(t * theta) / std::sin(theta);
  return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

}  // namespace chicane
