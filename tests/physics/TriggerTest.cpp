// Trigger contacts: each entry reaches the components of both objects once, whatever moves
// the body — its own velocity, its node set by hand, or the state stream of a car copy.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/PhysicsWorld.h"
#include "platform/Services.h"
#include "platform/TrackCheckpoint.h"

namespace chicane::test {
namespace {

using Names = std::vector<std::string>;

constexpr Vector3 kOutsideLeft{-20, 1, 0};
constexpr Vector3 kInside{0, 1, 0};
constexpr Vector3 kOutsideRight{20, 1, 0};

// How the test body is made and moved.
enum class Mover {
  DynamicPlaced,  // a dynamic body without gravity, its node set by hand
  Kinematic,      // isKinematic, its node set by hand
  CarCopy,        // a car whose wheels are off: kinematic, moved by its node
  CarCopyWithTrigger,  // the same with a trigger volume of its own, as car templates carry
};

struct MoverCase {
  const char* name;
  Mover mover;
};

class TriggerEntry : public ::testing::TestWithParam<MoverCase> {
 protected:
  PhysicsDevice world;
  GameObject* gate = nullptr;
  GameObject* body = nullptr;

  void SetUp() override {
    gate = &world.Box("Gate", {0, 1, 0}, {4, 4, 6}, true);
    gate->AddComponent<TriggerLog>();
    switch (GetParam().mover) {
      case Mover::DynamicPlaced:
      case Mover::Kinematic: {
        body = &world.Box("Body", kOutsideLeft, {1, 1, 1});
        auto& rb = body->AddComponent<Rigidbody>();
        rb.useGravity = false;
        rb.isKinematic = GetParam().mover == Mover::Kinematic;
        break;
      }
      case Mover::CarCopy:
      case Mover::CarCopyWithTrigger:
        body = &world.Car("Body", kOutsideLeft);
        MakeCopy(*body);
        if (GetParam().mover == Mover::CarCopyWithTrigger) {
          world.Box("BodyContacts", kOutsideLeft, {2, 1.5f, 4.5f}, true).transform().SetParent(&body->transform());
        }
        break;
    }
    body->AddComponent<TriggerLog>();
  }

  void MoveTo(Vector3 position, int steps = 1) {
    body->transform().SetPosition(position);
    world.Steps(steps);
  }
  [[nodiscard]] const Names& gateHeard() const { return gate->GetComponent<TriggerLog>()->entered; }
  [[nodiscard]] const Names& bodyHeard() const { return body->GetComponent<TriggerLog>()->entered; }
};

TEST_P(TriggerEntry, FiresOncePerEntryOnBothSides) {
  MoveTo(kOutsideLeft, 3);
  EXPECT_TRUE(gateHeard().empty());
  EXPECT_TRUE(bodyHeard().empty());

  MoveTo(kInside);
  EXPECT_EQ(bodyHeard(), Names{"Gate"});
  ASSERT_EQ(gateHeard().size(), 1u);
  EXPECT_EQ(gateHeard()[0].rfind("Body", 0), 0u) << gateHeard()[0];

  // Staying inside, even while moving about in it, is the same entry.
  MoveTo(kInside + Vector3{0.5f, 0, 1}, 10);
  EXPECT_EQ(bodyHeard().size(), 1u);
  EXPECT_EQ(gateHeard().size(), 1u);

  MoveTo(kOutsideRight, 2);
  EXPECT_EQ(bodyHeard().size(), 1u);
  MoveTo(kInside);
  EXPECT_EQ(bodyHeard(), (Names{"Gate", "Gate"}));
  EXPECT_EQ(gateHeard().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerEntry,
                         ::testing::Values(MoverCase{"DynamicPlaced", Mover::DynamicPlaced},
                                           MoverCase{"Kinematic", Mover::Kinematic},
                                           MoverCase{"CarCopy", Mover::CarCopy},
                                           MoverCase{"CarCopyWithTrigger", Mover::CarCopyWithTrigger}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerContacts, BodyDrivingThroughAtSpeedEntersOnceEachWay) {
  PhysicsDevice world;
  GameObject& gate = world.Box("Gate", {0, 1, 0}, {4, 4, 6}, true);
  auto& gateLog = gate.AddComponent<TriggerLog>();
  GameObject& ball = world.Box("Ball", {-15, 1, 0}, {1, 1, 1});
  auto& rb = ball.AddComponent<Rigidbody>();
  rb.useGravity = false;
  rb.SetVelocity({15, 0, 0});
  world.Steps(100);  // 2 s: through the gate and 15 m past it
  EXPECT_NEAR(ball.transform().position().x, 15, 0.5f);
  EXPECT_EQ(gateLog.entered, Names{"Ball"});
  rb.SetVelocity({-15, 0, 0});
  world.Steps(100);
  EXPECT_EQ(gateLog.entered, (Names{"Ball", "Ball"}));
}

TEST(TriggerContacts, CarCopyIsMovedOnlyByItsNodeAndCountsCheckpoints) {
  PhysicsDevice world;
  world.Ground();
  GameObject& checkpoint = world.Box("Checkpoint1", {0, 2, 30}, {15, 4, 6}, true);
  checkpoint.AddComponent<TrackCheckpoint>().index = 1;
  auto& checkpointLog = checkpoint.AddComponent<TriggerLog>();
  GameObject& car = world.Car("Car", {0, 0, 0});
  MakeCopy(car);
  auto& carLog = car.AddComponent<TriggerLog>();
  world.Steps(1);

  const auto* rb = car.GetComponent<Rigidbody>();
  EXPECT_TRUE(rb->kinematicNow());
  const Vector3 start = car.transform().position();
  world.Steps(50);
  EXPECT_EQ(car.transform().position(), start) << "a copy does not fall or roll on its own";
  const WheelCollider* wheel = car.GetComponent<VehicleController>()->wheelCollider(WheelPosition::FrontLeft);
  EXPECT_FALSE(wheel->isGrounded());
  Vector3 wheelAt;
  Quaternion wheelTurn;
  wheel->GetWorldPose(wheelAt, wheelTurn);
  EXPECT_EQ(wheelAt, wheel->transform().position()) << "a wheel without physics shows its mount";

  // The state stream places the copy a little further each step, straight through the line.
  for (int step = 1; step <= 60; ++step) {
    car.transform().SetPosition(start + Vector3{0, 0, static_cast<float>(step)});
    world.Steps(1);
  }
  EXPECT_EQ(carLog.entered, Names{"Checkpoint1"});
  EXPECT_EQ(checkpointLog.entered, Names{"Car"});
  // Moved 1 m a step, it says so: contacts and the computer drivers behind it see a car at
  // 50 m/s, not one standing in the road.
  EXPECT_NEAR(rb->velocity().z, 50, 0.01f);
  EXPECT_NEAR(rb->velocity().x, 0, 0.01f);
  ASSERT_EQ(carLog.others.size(), 1u);
  EXPECT_EQ(carLog.others[0]->GetComponent<TrackCheckpoint>()->index, 1);
}

TEST(TriggerContacts, DisabledComponentsStillHearEntries) {
  PhysicsDevice world;
  GameObject& gate = world.Box("Gate", {0, 1, 0}, {4, 4, 6}, true);
  auto& gateLog = gate.AddComponent<TriggerLog>();
  GameObject& body = world.Box("Body", kOutsideLeft, {1, 1, 1});
  body.AddComponent<Rigidbody>().isKinematic = true;
  auto& bodyLog = body.AddComponent<TriggerLog>();
  gateLog.SetEnabled(false);
  bodyLog.SetEnabled(false);
  world.Steps(1);
  body.transform().SetPosition(kInside);
  world.Steps(1);
  EXPECT_EQ(gateLog.entered, Names{"Body"});
  EXPECT_EQ(bodyLog.entered, Names{"Gate"});
}

// Volumes without a body are placed again only when their node has moved: moving the node
// itself, or any node above it, must still carry the volume, step after step.
TEST(TriggerContacts, AVolumeWithoutABodyFollowsItsNodeAndEveryNodeAboveIt) {
  PhysicsDevice world;
  GameObject& body = world.Box("Body", kOutsideRight, {1, 1, 1});
  body.AddComponent<Rigidbody>().isKinematic = true;
  auto& heard = body.AddComponent<TriggerLog>();
  GameObject& holder = world.scene().CreateObject("Holder");
  GameObject& gate = world.Box("Gate", kInside, {4, 4, 6}, true);
  gate.transform().SetParent(&holder.transform());
  world.Steps(3);
  ASSERT_TRUE(heard.entered.empty());

  struct Move {
    const char* what;
    Transform* node;
    Vector3 to;
    std::size_t entries;  // entries heard after the move
  };
  for (const Move& m : {
           Move{"the gate onto the body", &gate.transform(), kOutsideRight, 1},
           Move{"the holder away, the gate with it", &holder.transform(), {0, 0, 50}, 1},
           Move{"the holder back", &holder.transform(), {0, 0, 0}, 2},
           Move{"the gate off again", &gate.transform(), kOutsideLeft, 2},
           Move{"the holder by the gap", &holder.transform(), kOutsideRight - kOutsideLeft, 3},
       }) {
    m.node->SetPosition(m.to);
    world.Steps(2);
    EXPECT_EQ(heard.entered.size(), m.entries) << "after moving " << m.what;
  }
}

TEST(TriggerContacts, OtherCollidersTagAndLayerAreReadable) {
  PhysicsDevice world;
  GameObject& gate = world.Box("Gate", {0, 1, 0}, {4, 4, 6}, true);
  gate.tag = "Collectable";
  gate.layer = 4;
  auto& gateLog = gate.AddComponent<TriggerLog>();
  GameObject& shot = world.Box("Shot", kInside, {0.5f, 0.5f, 0.5f});
  shot.tag = "Bullet";
  shot.layer = 9;
  shot.AddComponent<Rigidbody>().isKinematic = true;
  auto& shotLog = shot.AddComponent<TriggerLog>();
  world.Steps(1);

  ASSERT_EQ(gateLog.others.size(), 1u);
  EXPECT_TRUE(gateLog.others[0]->CompareTag("Bullet"));
  EXPECT_FALSE(gateLog.others[0]->CompareTag("World"));
  EXPECT_EQ(gateLog.others[0]->gameObject().layer, 9);
  EXPECT_EQ(gateLog.others[0]->attachedRigidbody(), shot.GetComponent<Rigidbody>());
  ASSERT_EQ(shotLog.others.size(), 1u);
  EXPECT_TRUE(shotLog.others[0]->CompareTag("Collectable"));
  EXPECT_EQ(shotLog.others[0]->gameObject().layer, 4);
  EXPECT_EQ(shotLog.others[0]->attachedRigidbody(), nullptr);
}

TEST(TriggerContacts, IgnoredLayerPairsHearNothingUntilTheyTouchAgain) {
  PhysicsDevice world;
  auto* physics = &world.device->services().Get<IPhysicsWorld>();
  physics->IgnoreLayerCollision(4, 9, true);
  EXPECT_FALSE(physics->LayersCollide(9, 4));
  GameObject& gate = world.Box("Gate", {0, 1, 0}, {4, 4, 6}, true);
  gate.layer = 4;
  auto& gateLog = gate.AddComponent<TriggerLog>();
  GameObject& shot = world.Box("Shot", kOutsideLeft, {0.5f, 0.5f, 0.5f});
  shot.layer = 9;
  shot.AddComponent<Rigidbody>().isKinematic = true;
  world.Steps(1);
  shot.transform().SetPosition(kInside);
  world.Steps(5);
  EXPECT_TRUE(gateLog.entered.empty());

  physics->IgnoreLayerCollision(4, 9, false);
  world.Steps(1);
  EXPECT_EQ(gateLog.entered, Names{"Shot"});
}

}  // namespace
}  // namespace chicane::test
