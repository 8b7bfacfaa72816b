// What game effects do to a car's body: impulses and velocity changes against its heading,
// spins about its up axis, frozen rotation, and the flipped state that calls for a hand.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace chicane::test {
namespace {

constexpr float kLaunchSpeed = 20;  // m/s along the heading

float Yaw(const Transform& t) {
  const Vector3 f = t.forward();
  return std::atan2(f.x, f.z);
}

// How far a rotation turns, radians, 0 to π.
float RotationAngle(Quaternion q) { return 2 * std::acos(std::clamp(std::abs(q.w), 0.0f, 1.0f)); }

// The smallest signed difference of two angles in radians.
float AngleBetween(float from, float to) {
  return std::remainder(to - from, 2 * std::numbers::pi_v<float>);
}

struct LinearCase {
  const char* name;
  ForceMode mode;
  float mass;        // kg
  float yawDeg;      // heading of the car
  float alongHeading;  // the push along the car's forward axis: N s, or m/s for a velocity change
  float expectedDv;  // m/s along the heading
};

class LinearEffect : public ::testing::TestWithParam<LinearCase> {};

// Two equal cars roll side by side; only one is hit. What separates them is the effect alone,
// whatever the tyres and the suspension do to both.
TEST_P(LinearEffect, ChangesForwardSpeedByTheExpectedAmount) {
  const LinearCase& c = GetParam();
  PhysicsDevice world;
  world.Ground();
  const Vector3 side = Quaternion::Euler(0, c.yawDeg, 0) * Vector3::Right() * 20;
  GameObject& hit = world.Car("Hit", side, c.yawDeg, c.mass);
  GameObject& twin = world.Car("Twin", side * -1, c.yawDeg, c.mass);
  world.Steps(50);
  for (GameObject* car : {&hit, &twin}) {
    car->GetComponent<Rigidbody>()->SetVelocity(car->transform().forward() * kLaunchSpeed);
  }
  world.Steps(10);
  auto* vcHit = hit.GetComponent<VehicleController>();
  auto* vcTwin = twin.GetComponent<VehicleController>();
  ASSERT_NEAR(vcHit->forwardSpeed(), vcTwin->forwardSpeed(), 1e-3f);
  ASSERT_GT(vcHit->forwardSpeed(), kLaunchSpeed - 1);

  auto* rb = hit.GetComponent<Rigidbody>();
  const float before = vcHit->forwardSpeed();
  rb->AddForce(hit.transform().forward() * c.alongHeading, c.mode);
  EXPECT_NEAR(vcHit->forwardSpeed() - before, c.expectedDv, 1e-3f) << "shows in the velocity at once";

  for (int steps : {1, 25}) {
    world.Steps(steps == 1 ? 1 : steps - 1);
    EXPECT_NEAR(vcHit->forwardSpeed() - vcTwin->forwardSpeed(), c.expectedDv, std::abs(c.expectedDv) * 0.03f)
        << "after " << steps << " steps";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Effects, LinearEffect,
    ::testing::Values(LinearCase{"SlowDownImpulse", ForceMode::Impulse, 1200, 0, -5000, -5000.0f / 1200},
                      LinearCase{"SameImpulseLightCar", ForceMode::Impulse, 800, 0, -5000, -5000.0f / 800},
                      LinearCase{"ImpulseOnTurnedCar", ForceMode::Impulse, 1500, 135, -3000, -2},
                      LinearCase{"ForwardImpulse", ForceMode::Impulse, 1200, -60, 2400, 2},
                      LinearCase{"VelocityChangeIgnoresMass", ForceMode::VelocityChange, 1600, 30, -3, -3}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpinCase {
  const char* name;
  float yawRate;  // rad/s about the car's up axis
  float tiltDeg;  // roll of the car, so that its up axis is not the world's
};

class SpinEffect : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinEffect, AngularVelocityChangeSpinsAboutTheUpAxis) {
  const SpinCase& c = GetParam();
  PhysicsDevice world;
  GameObject& car = world.Car("Car", {0, 10, 0}, 40);
  car.transform().SetRotation(Quaternion::Euler(0, 40, c.tiltDeg));
  auto* rb = car.GetComponent<Rigidbody>();
  rb->useGravity = false;
  world.Steps(1);

  const Vector3 up = car.transform().up();
  const Quaternion start = car.transform().rotation();
  rb->AddTorque(up * c.yawRate, ForceMode::VelocityChange);
  world.Steps(1);
  const Vector3 spin = rb->angularVelocity();
  EXPECT_NEAR(Dot(spin, up), c.yawRate, std::abs(c.yawRate) * 0.01f);
  EXPECT_NEAR((spin - up * Dot(spin, up)).Magnitude(), 0, 1e-3f) << "no tumbling";

  world.Steps(24);  // half a second in all
  const Quaternion turned = car.transform().rotation() * start.Inverse();
  const float expected = std::abs(c.yawRate) * 0.5f;  // below half a turn in every case
  EXPECT_NEAR(RotationAngle(turned), expected, expected * 0.02f);
  EXPECT_NEAR(Dot(car.transform().up(), up), 1, 1e-4f) << "the up axis stays put";
}

INSTANTIATE_TEST_SUITE_P(Effects, SpinEffect,
                         ::testing::Values(SpinCase{"Left", -3, 0}, SpinCase{"Right", 1.5f, 0},
                                           SpinCase{"TiltedCar", 2, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

// The projectile's spin: a fresh angular velocity change every step for half a second, on a
// car standing on its wheels. However large the kick, the car turns and stays on the ground.
TEST(Effects, SpinPulsesTurnACarOnTheGroundWithoutLaunchingIt) {
  PhysicsDevice world;
  world.Ground();
  GameObject& car = world.Car("Car", {0, 0, 0});
  world.Steps(50);
  auto* rb = car.GetComponent<Rigidbody>();
  const float startYaw = Yaw(car.transform());
  for (int step = 0; step < 25; ++step) {
    rb->AddTorque(car.transform().up() * 5000, ForceMode::VelocityChange);
    world.Steps(1);
  }
  world.Steps(200);
  const Vector3 p = car.transform().position();
  ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_LT(p.y, 1.5f);
  EXPECT_LT((Vector3{p.x, 0, p.z}).Magnitude(), 5);
  EXPECT_GT(Dot(car.transform().up(), Vector3::Up()), 0.9f);
  EXPECT_GT(std::abs(AngleBetween(startYaw, Yaw(car.transform()))), 0.05f);
}

enum class Twist { Torque, AngularVelocityChange, OffCentreHit };

struct FreezeCase {
  const char* name;
  Twist twist;
};

class FrozenRotation : public ::testing::TestWithParam<FreezeCase> {
 protected:
  // Rotation in radians that the twist gives a floating box.
  static float Turned(Twist twist, bool frozen) {
    PhysicsDevice world;
    GameObject& box = world.Box("Box", {0, 5, 0}, {2, 1, 4});
    auto& rb = box.AddComponent<Rigidbody>();
    rb.mass = 500;
    rb.useGravity = false;
    rb.freezeRotation = frozen;
    switch (twist) {
      case Twist::Torque:
        for (int i = 0; i < 25; ++i) {
          rb.AddTorque({0, 4000, 0});
          world.Steps(1);
        }
        break;
      case Twist::AngularVelocityChange:
        rb.AddTorque({1, 2, 0}, ForceMode::VelocityChange);
        world.Steps(25);
        break;
      case Twist::OffCentreHit: {
        GameObject& ball = world.Box("Ball", {0.8f, 5, -8}, {0.5f, 0.5f, 0.5f});
        auto& shot = ball.AddComponent<Rigidbody>();
        shot.mass = 200;
        shot.useGravity = false;
        shot.SetVelocity({0, 0, 25});
        world.Steps(40);
        EXPECT_GT(Distance(box.transform().position(), Vector3{0, 5, 0}), 0.1f) << "the hit landed";
        break;
      }
    }
    return RotationAngle(box.transform().rotation());
  }
};

TEST_P(FrozenRotation, KeepsTheBodyFromTurning) {
  EXPECT_GT(Turned(GetParam().twist, false), 0.1f) << "the twist turns a free body";
  EXPECT_NEAR(Turned(GetParam().twist, true), 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Effects, FrozenRotation,
                         ::testing::Values(FreezeCase{"Torque", Twist::Torque},
                                           FreezeCase{"AngularVelocityChange", Twist::AngularVelocityChange},
                                           FreezeCase{"OffCentreHit", Twist::OffCentreHit}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FlipCase {
  const char* name;
  float rollDeg;
  float slideSpeed;  // m/s given along the heading after the car has come to rest
  bool flipped;
};

class Flipped : public ::testing::TestWithParam<FlipCase> {};

TEST_P(Flipped, OnlyARestingCarOnItsRoofIsFlipped) {
  const FlipCase& c = GetParam();
  PhysicsDevice world;
  world.Ground();
  GameObject& car = world.Car("Car", {0, 0.3f, 0}, 20);
  car.transform().SetRotation(Quaternion::Euler(0, 20, c.rollDeg));
  world.Steps(150);
  auto* vc = car.GetComponent<VehicleController>();
  auto* rb = car.GetComponent<Rigidbody>();
  ASSERT_LT(rb->velocity().Magnitude(), 0.1f) << "came to rest";
  if (c.slideSpeed > 0) {
    rb->SetVelocity(car.transform().forward() * c.slideSpeed);
    world.Steps(1);
  }
  EXPECT_EQ(vc->IsFlipped(), c.flipped);
}

INSTANTIATE_TEST_SUITE_P(Effects, Flipped,
                         ::testing::Values(FlipCase{"Upright", 0, 0, false},
                                           FlipCase{"OnItsRoof", 180, 0, true},
                                           FlipCase{"SlidingOnItsRoof", 180, 4, false},
                                           FlipCase{"UprightRolling", 0, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chicane::test
