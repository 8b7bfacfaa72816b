// A kinematic body is moved by its node alone, but the world must still treat it as moving:
// it reports the motion it was given and pushes what it runs into. A world that looked only
// at dynamic bodies in its per-step passes would leave both out.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace chicane::test {
namespace {

TEST(KinematicBody, TurnedByHandReportsTheSpinOfItsTurn) {
  PhysicsDevice world;
  GameObject& box = world.Box("Turntable", {0, 1, 0}, {2, 0.5f, 2});
  auto& rb = box.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  world.Steps(1);
  constexpr float kDegreesPerStep = 2;
  for (int step = 1; step <= 20; ++step) {
    box.transform().SetRotation(Quaternion::AngleAxis(kDegreesPerStep * static_cast<float>(step), Vector3::Up()));
    world.Steps(1);
  }
  ASSERT_TRUE(rb.kinematicNow());
  const float radiansPerSecond = kDegreesPerStep * kDegToRad / PhysicsDevice::kStep;
  EXPECT_NEAR(std::abs(rb.angularVelocity().y), radiansPerSecond, 0.01f);
  EXPECT_NEAR(rb.angularVelocity().x, 0, 0.01f);
  EXPECT_NEAR(rb.angularVelocity().z, 0, 0.01f);
}

TEST(KinematicBody, SlidByHandPushesADynamicBoxInItsWay) {
  PhysicsDevice world;
  world.Ground();
  GameObject& pusher = world.Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
  pusher.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& crate = world.Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  crate.AddComponent<Rigidbody>().mass = 10;
  world.Steps(25);
  const float crateBefore = crate.transform().position().x;
  for (int step = 1; step <= 50; ++step) {
    pusher.transform().SetPosition({-3 + 0.1f * static_cast<float>(step), 0.5f, 0});
    world.Steps(1);
  }
  // The pusher ends at x = 2, past the crate's start: the crate was shoved ahead of it.
  EXPECT_GT(crate.transform().position().x, crateBefore + 2);
}

}  // namespace
}  // namespace chicane::test
