// Rotations follow the engine's conventions: degrees, Z then X then Y, left-handed, Z forward.

#include <gtest/gtest.h>

#include "platform/Math.h"

namespace chicane {
namespace {

// Checks rotations by turning known axes and by comparing quaternions. Vectors are compared by
// component within 1e-4. Two quaternions match when the absolute value of their dot product is
// near 1, because q and -q are the same rotation.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Rotation, EulerTurnsTheAxesAsTheConventionSays) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), -Vector3::Up());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
  // Z is applied first: roll, then pitch, then yaw.
  const Quaternion q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor acts first, so this turns by 50 about Z, then 30 about X, then 40 about
  // Y.
  const Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
  EXPECT_NEAR(std::abs(Dot(q, composed)), 1, 1e-5);
}

TEST(Rotation, EulerAnglesRoundTrip) {
  for (const Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 180, 5}, Vector3{0, 270, 0}, Vector3{45, 0, 300}}) {
    const Quaternion q = Quaternion::Euler(e);
    const Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_NEAR(std::abs(Dot(q, back)), 1, 1e-5) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Rotation, LookRotationFacesTheDirectionWithUpKept) {
  const Vector3 dir = Vector3{1, 0, 1}.Normalized();
  const Quaternion q = Quaternion::LookRotation(dir);
  ExpectNear(q * Vector3::Forward(), dir);
  ExpectNear(q * Vector3::Up(), Vector3::Up());
  // Looking straight along up leaves no separate up direction to keep, so just the forward axis is
  // checked.
  ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
}

TEST(Rotation, SlerpTakesTheShorterArcAndClamps) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 350, 0);
  // 10 and 350 are 20 degrees apart through 0, so halfway is 0; the long way round would give 180.
  EXPECT_NEAR(Angle(Slerp(a, b, 0.5f), Quaternion::Identity()), 0, 1e-3);
  EXPECT_NEAR(Angle(Slerp(a, b, 2.0f), b), 0, 1e-3);
}

}  // namespace
}  // namespace chicane
