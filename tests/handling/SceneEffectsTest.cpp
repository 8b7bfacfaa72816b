// The small scene effects: rotors, a flickering lamp, air drag, suspension arms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "handling/BrokenLamp.h"
#include "handling/CarAerodynamics.h"
#include "handling/Spinner.h"
#include "handling/SuspensionArm.h"
#include "physics/PhysicsFixture.h"
#include "platform/DeviceRandom.h"
#include "support/TestDevice.h"

namespace chicane::test {
namespace {

constexpr float kEffectsFrame = 0.01f;

TEST(Spinner, StartsAfterItsOwnRandomDelayAndTurnsAboutItsForwardAxis) {
  TestDevice t;
  Device& d = t.Start();
  DeviceRandom::Install(d, 11);
  std::vector<Spinner*> rotors;
  for (int i = 0; i < 3; ++i) rotors.push_back(&d.scene().CreateObject("Rotor").AddComponent<Spinner>());

  std::vector<double> started(rotors.size(), -1);
  while (d.time().time < Spinner::kLongestStartDelay + 0.1) {
    d.Frame(0.05f);
    for (std::size_t i = 0; i < rotors.size(); ++i) {
      if (rotors[i]->isRotate && started[i] < 0) started[i] = d.time().time;
    }
  }
  for (double s : started) EXPECT_GE(s, 0) << "every rotor turns within 8 s";
  EXPECT_NE(started[0], started[1]);
  EXPECT_NE(started[1], started[2]);

  // Turning, a rotor keeps its axis and rolls about it at 50° a second.
  Transform& node = rotors[0]->transform();
  const Vector3 axis = node.forward();
  const Vector3 up = node.up();
  for (int i = 0; i < 50; ++i) d.Frame(kEffectsFrame);  // half a second
  EXPECT_NEAR(Distance(node.forward(), axis), 0, 1e-5f);
  EXPECT_NEAR(Angle(node.up(), up), 25, 1e-2f);
}

TEST(BrokenLamp, FlickersOffAndOnTwiceThenStaysLitForOneToFiveSeconds) {
  TestDevice t;
  Device& d = t.Start();
  DeviceRandom::Install(d, 5);
  GameObject& lamp = d.scene().CreateObject("Lamp");
  GameObject& bulb = d.scene().CreateObject("Bulb", &lamp.transform());
  GameObject& glow = d.scene().CreateObject("Glow", &lamp.transform());
  lamp.AddComponent<BrokenLamp>();

  // The lengths of the lit and dark spells, in order, over a minute.
  struct Spell {
    bool lit;
    double seconds;
  };
  std::vector<Spell> spells;
  d.Frame(kEffectsFrame);
  bool lit = bulb.activeSelf();
  double since = d.time().time;
  while (d.time().time < 60) {
    d.Frame(kEffectsFrame);
    ASSERT_EQ(glow.activeSelf(), bulb.activeSelf()) << "all children switch together";
    if (bulb.activeSelf() != lit) {
      spells.push_back({lit, d.time().time - since});
      lit = bulb.activeSelf();
      since = d.time().time;
    }
  }
  ASSERT_GE(spells.size(), 12u);
  EXPECT_FALSE(spells[0].lit) << "a lamp starts with its children off";
  // Dark, lit briefly, dark, lit long: each cycle is four spells.
  for (std::size_t i = 0; i < spells.size(); ++i) {
    const Spell& s = spells[i];
    EXPECT_EQ(s.lit, i % 2 == 1) << i;
    if (i % 4 == 3) {
      EXPECT_GE(s.seconds, 1 - 1e-6) << i;
      EXPECT_LE(s.seconds, 5 + 2 * kEffectsFrame) << i;
    } else {
      EXPECT_LE(s.seconds, 0.2 + 2 * kEffectsFrame) << i;
    }
  }
}

TEST(BrokenLamp, WithoutChildrenItKeepsItsTimingAndShowsNothing) {
  TestDevice t;
  Device& d = t.Start();
  DeviceRandom::Install(d, 5);
  GameObject& lamp = d.scene().CreateObject("Lamp");
  lamp.AddComponent<BrokenLamp>();
  d.RunFor(10, kEffectsFrame);
  EXPECT_TRUE(lamp.activeSelf());
  EXPECT_EQ(d.scene().routines().Running(), 1u);
}

TEST(CarAerodynamics, DragIsQuadraticInSpeedWithALinearPartAgainstTheMotion) {
  CarAerodynamics aero;  // coefficient 0.3, frontal area 2 m²
  struct Case {
    Vector3 velocity;
    Vector3 force;
  };
  // 10 m/s: 10 × (10 × 0.3 × 2 × 1.1 × 1.29 + 15) = 235.14 N.
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{10, 0, 0}, {-235.14f, 0, 0}},
                        Case{{0, 0, -20}, {0, 0, 640.56f}}, Case{{3, 0, 4}, {-57.77f, 0, -77.03f}}}) {
    const Vector3 f = aero.DragForce(c.velocity);
    EXPECT_NEAR(Distance(f, c.force), 0, 0.01f) << c.velocity.x << "," << c.velocity.z;
  }
}

TEST(CarAerodynamics, SlowsACoastingBodyByItsDragEachStep) {
  PhysicsDevice p;
  GameObject& car = p.scene().CreateObject("Car");
  auto& body = car.AddComponent<Rigidbody>();
  body.mass = 1200;
  body.useGravity = false;
  body.angularDrag = 0;
  car.AddComponent<CarAerodynamics>();
  p.Steps(1);
  body.SetVelocity({0, 0, 10});
  p.Steps(1);
  // 235.14 N on 1200 kg over one 0.02 s step.
  EXPECT_NEAR(body.velocity().z, 10 - 235.14f / 1200 * PhysicsDevice::kStep, 2e-4f);
}

TEST(SuspensionArm, TurnsWithItsWheelsTravelFromWhereItStoodAtTheStart) {
  SuspensionArm arm;  // 150° per metre, 30° back at rest
  arm.originalTravelPosition = -0.2f;
  struct Case {
    float travel, angle;
  };
  for (const Case& c : {Case{-0.2f, -30}, Case{-0.1f, -15}, Case{-0.3f, -45}, Case{0, 0}}) {
    EXPECT_NEAR(arm.ArmAngle(c.travel), c.angle, 1e-4f) << c.travel;
  }
}

TEST(SuspensionArm, FollowsItsWheelAsTheCarDropsAndSettles) {
  PhysicsDevice p;
  p.Ground();
  GameObject& car = p.Car("Car", {0, 0.4f, 0});  // dropped from 0.4 m
  auto* wheel = car.transform().Find("CarWheel0")->gameObject().GetComponent<WheelCollider>();
  GameObject& arm = p.scene().CreateObject("Arm", &car.transform());
  auto& suspension = arm.AddComponent<SuspensionArm>();
  suspension.wheel = wheel;
  auto armTurn = [&] { return Angle(arm.transform().localRotation() * Vector3::Forward(), Vector3::Forward()); };
  p.Steps(1);
  EXPECT_NEAR(armTurn(), 30, 0.5f) << "at its start travel the arm stands 30° back";
  std::vector<float> travels;
  for (int i = 0; i < 100; ++i) {
    // The arm follows the wheel where the last step left it.
    travels.push_back(suspension.WheelTravel());
    p.Steps(1);
    ASSERT_NEAR(armTurn(), std::abs(suspension.ArmAngle(travels.back())), 0.5f) << "step " << i;
  }
  const auto [low, high] = std::minmax_element(travels.begin(), travels.end());
  EXPECT_GT(*high - *low, 0.02f) << "the wheel moved, and the arm with it";
}

// The wheel stands at its mount only until the physics world first places it; the start
// travel is where it then hangs, so a car that stands still holds its arms near 30° back.
TEST(SuspensionArm, TakesItsStartTravelFromTheWheelsFirstPhysicsPose) {
  PhysicsDevice p;
  p.Ground();
  GameObject& car = p.Car("Car", {0, 0, 0});  // on its wheels
  auto* wheel = car.transform().Find("CarWheel0")->gameObject().GetComponent<WheelCollider>();
  auto& suspension = p.scene().CreateObject("Arm", &car.transform()).AddComponent<SuspensionArm>();
  suspension.wheel = wheel;
  p.Steps(1);
  const float firstPose = suspension.WheelTravel();
  ASSERT_LT(firstPose, -0.05f) << "the wheel hangs below its mount";
  p.Steps(1);
  EXPECT_NEAR(suspension.originalTravelPosition, firstPose, 1e-5f);
  p.Steps(100);  // settled
  EXPECT_NEAR(suspension.ArmAngle(suspension.WheelTravel()), -30, 10) << "at rest";
}

}  // namespace
}  // namespace chicane::test
