#pragma once
// Vectors, rotations and colours in the engine's conventions: Y up, Z forward, X right,
// left-handed, angles in degrees, Euler angles applied Z, then X, then Y.

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chicane {

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  friend bool operator==(const Vector2&, const Vector2&) = default;
};

[[nodiscard]] inline float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct Vector3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
  friend bool operator==(const Vector3&, const Vector3&) = default;

  [[nodiscard]] float SqrMagnitude() const { return x * x + y * y + z * z; }
  [[nodiscard]] float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // A vector too short to have a direction normalises to zero rather than to NaN.
  [[nodiscard]] Vector3 Normalized() const {
    const float m = Magnitude();
    return m > 1e-6f ? *this / m : Zero();
  }
};

[[nodiscard]] inline float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
[[nodiscard]] inline Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
[[nodiscard]] inline float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
// `v` without its height: where it lies on the ground plane.
[[nodiscard]] inline Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
// t is clamped to [0, 1], as blending between two known states must never overshoot.
[[nodiscard]] inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}
[[nodiscard]] inline float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
// Unsigned angle between two directions, in degrees.
[[nodiscard]] inline float Angle(Vector3 a, Vector3 b) {
  const float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
  if (d < 1e-12f) return 0;
  return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRadToDeg;
}

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  // Rotation about Z, then X, then Y (each in degrees).
  [[nodiscard]] static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  [[nodiscard]] static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  [[nodiscard]] static Quaternion AngleAxis(float deg, Vector3 axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
  [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

  [[nodiscard]] Quaternion Inverse() const { return {-x, -y, -z, w}; }
  [[nodiscard]] Quaternion Normalized() const;
  // The Euler angles that Euler() turns back into this rotation, each in [0, 360).
  [[nodiscard]] Vector3 EulerAngles() const;

  [[nodiscard]] Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  [[nodiscard]] Vector3 operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

[[nodiscard]] inline float Dot(Quaternion a, Quaternion b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Angle between two rotations in degrees.
[[nodiscard]] float Angle(Quaternion a, Quaternion b);
// Spherical interpolation along the shorter arc, t clamped to [0, 1].
[[nodiscard]] Quaternion Slerp(Quaternion a, Quaternion b, float t);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace chicane
