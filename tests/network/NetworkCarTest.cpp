// The car state stream: its order and kinds on the owner, where a copy puts what it reads,
// the per-step blend and extrapolation on copies, and who drives a car, decided at creation.

#include <array>
#include <tuple>

#include <gtest/gtest.h>

#include "../race/RoomDevices.h"
#include "network/CarWireState.h"
#include "network/NetworkCar.h"
#include "platform/Collider.h"
#include "platform/NetworkView.h"
#include "platform/Rigidbody.h"
#include "platform/VehicleController.h"
#include "platform/ViewStream.h"
#include "platform/WheelCollider.h"

namespace chicane::test {
namespace {


using CarState = CarWireState;

[[nodiscard]] Values ToValues(const CarState& state) { return {PackCarState(state)}; }

// A viewer (the master client) and an owner in one room. The owner's car is created at a
// pose of its own; the tests step the viewer alone when they feed its copy by hand.
class CarStream : public TwoPlayers {
 protected:
  static constexpr Vector3 kSpawn{30, 0.55f, 20};
  Device* viewer = nullptr;
  Device* owner = nullptr;
  GameObject* car = nullptr;
  GameObject* copy = nullptr;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TwoPlayers::SetUp());
    viewer = master;
    owner = player;
  }
  void Create(Device& creator) {
    Device& other = &creator == owner ? *viewer : *owner;
    std::tie(car, copy) = room.CreateWithCopy(creator, other, "Car", kSpawn, Quaternion::Euler(0, 90, 0), false);
    ASSERT_TRUE(car && copy);
  }
  void ViewerSteps(int n) {
    for (int i = 0; i < n; ++i) {
      room.hub.Step(viewer->time().unscaledTime);
      viewer->Frame(RoomDevices::kFrame);
    }
  }
  void Feed(const CarState& state) {
    const Values received = ToValues(state);
    ViewStream stream = ViewStream::ForReading(received);
    copy->GetComponent<NetworkCar>()->OnSerializeView(stream);
  }
  [[nodiscard]] Vector3 CopyAt() const { return copy->transform().position(); }
};

// Where a copy's wheel hangs, in the frame of its parent: the car's, in these tests.
[[nodiscard]] Vector3 HungBelowMount(Vector3 mount, float travelShare, const WheelCollider& wheel) {
  return mount - Vector3::Up() * (travelShare * wheel.suspensionDistance);
}

TEST_F(CarStream, TheOwnerPacksInputsPoseVelocityAndWheelsIntoOneValue) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  for (int i = 0; i < 25; ++i) owner->Frame(RoomDevices::kFrame);  // the wheels settle on the ground
  auto* controller = car->GetComponent<VehicleController>();
  controller->steerInput = -0.25f;
  controller->throttleInput = 0.75f;
  controller->brakeInput = 0.5f;
  controller->handbrakeInput = 1;
  const Quaternion turned = Quaternion::Euler(0, 30, 0);
  car->transform().SetPositionAndRotation({1, 2, 3}, turned);
  car->GetComponent<Rigidbody>()->SetVelocity({4, 5, 6});
  for (std::size_t i = 0; i < 4; ++i) {
    Transform* wheel = controller->wheelNode(kWheelPositions[i]);
    ASSERT_NE(wheel, nullptr);
    const float steer = controller->wheelCollider(kWheelPositions[i])->steerAngle;
    wheel->SetRotation(turned * Quaternion::AngleAxis(steer, Vector3::Up()) *
                       Quaternion::AngleAxis(40.0f * static_cast<float>(i + 1), Vector3::Right()));
  }
  ViewStream stream = ViewStream::ForWriting();
  car->GetComponent<NetworkCar>()->OnSerializeView(stream);
  ASSERT_EQ(stream.values().size(), 1u);
  const Bytes* packed = std::get_if<Bytes>(&stream.values()[0]);
  ASSERT_NE(packed, nullptr);
  const auto sent = UnpackCarState(*packed);
  ASSERT_TRUE(sent);
  EXPECT_NEAR(sent->steer, -0.25f, 0.5f / 63 + 1e-6f);
  EXPECT_NEAR(sent->throttle, 0.75f, 0.5f / 7 + 1e-6f);
  EXPECT_NEAR(sent->brake, 0.5f, 0.5f / 7 + 1e-6f);
  EXPECT_EQ(sent->handbrake, 1);
  EXPECT_LT(Distance(sent->position, {1, 2, 3}), 1e-3f);
  EXPECT_LT(Angle(sent->rotation, turned), 0.3f);
  EXPECT_LT(Distance(sent->velocity, {4, 5, 6}), 0.22f);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const WheelCollider& collider = *controller->wheelCollider(kWheelPositions[i]);
    ASSERT_GT(collider.suspensionTravel(), 0) << "resting on its springs";
    EXPECT_NEAR(sent->wheels[i].travel * collider.suspensionDistance, collider.suspensionTravel(),
                collider.suspensionDistance / 62);
    EXPECT_NEAR(sent->wheels[i].spin, 40.0f * static_cast<float>(i + 1), 360.0f / 128 + 0.01f)
        << "the body's and the steering's turns are taken off";
  }
}

TEST_F(CarStream, ACopyTakesTheInputsAtOnceAndHangsAndTurnsTheWheelsAsTheOwnersAre) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  auto* controller = copy->GetComponent<VehicleController>();
  std::array<Vector3, 4> mounts{};
  for (std::size_t i = 0; i < 4; ++i) mounts[i] = controller->wheelNode(kWheelPositions[i])->localPosition();
  const Quaternion heading = Quaternion::Euler(0, 90, 0);
  CarState state{0.5f, 0.25f, 0.125f, 1, kSpawn, heading, {}, {}};
  for (std::size_t i = 0; i < 4; ++i) state.wheels[i] = {0.2f * static_cast<float>(i + 1), 20.0f * static_cast<float>(i + 1)};
  Feed(state);
  const CarState heard = *UnpackCarState(PackCarState(state));
  EXPECT_NEAR(controller->steerInput, 0.5f, 0.5f / 63 + 1e-6f);
  EXPECT_NEAR(controller->throttleInput, 0.25f, 0.5f / 7 + 1e-6f);
  EXPECT_NEAR(controller->brakeInput, 0.125f, 0.5f / 7 + 1e-6f);
  EXPECT_EQ(controller->handbrakeInput, 1);
  EXPECT_EQ(copy->GetComponent<NetworkCar>()->receivedAt(), static_cast<float>(viewer->time().time));

  // Standing still, the front wheels take the full lock of the received steering.
  std::array<Quaternion, 4> turned{};
  std::array<float, 4> gaps{};
  for (std::size_t i = 0; i < 4; ++i) {
    const float steer = i < 2 ? heard.steer * controller->maxSteerAngle : 0.0f;
    turned[i] = heading * Quaternion::AngleAxis(steer, Vector3::Up()) *
                Quaternion::AngleAxis(heard.wheels[i].spin, Vector3::Right());
    gaps[i] = Angle(controller->wheelNode(kWheelPositions[i])->rotation(), turned[i]);
  }
  ViewerSteps(1);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Transform* wheel = controller->wheelNode(kWheelPositions[i]);
    const WheelCollider& collider = *controller->wheelCollider(kWheelPositions[i]);
    EXPECT_LT(Distance(wheel->localPosition(), HungBelowMount(mounts[i], heard.wheels[i].travel, collider)), 1e-4f)
        << "hung at once";
    EXPECT_NEAR(Angle(wheel->rotation(), turned[i]), gaps[i] * 0.8f, 0.05f * gaps[i])
        << "a fifth of the turn per 0.02 s step";
  }
  ViewerSteps(100);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_LT(Angle(controller->wheelNode(kWheelPositions[i])->rotation(), turned[i]), 0.1f) << i;
    EXPECT_LT(Distance(controller->wheelNode(kWheelPositions[i])->localPosition(),
                       HungBelowMount(mounts[i], heard.wheels[i].travel, *controller->wheelCollider(kWheelPositions[i]))),
              1e-4f)
        << "not lowered again on every step";
  }
}

// The ride height that a received tuning sets moves the node the wheels hang from: the
// copy's wheels still hang where the state says on the car, from the next step on.
TEST_F(CarStream, ACopysWheelsKeepTheirPlaceOnTheCarWhenTheNodeTheyHangFromMoves) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  auto* controller = copy->GetComponent<VehicleController>();
  std::array<Vector3, 4> mounts{};
  GameObject& hubs = viewer->scene().CreateObject("Hubs", &copy->transform());
  for (std::size_t i = 0; i < 4; ++i) {
    Transform* wheel = controller->wheelNode(kWheelPositions[i]);
    mounts[i] = wheel->localPosition();
    wheel->SetParent(&hubs.transform());
  }
  CarState state{0, 0, 0, 0, kSpawn, Quaternion::Euler(0, 90, 0), {}, {}};
  for (std::size_t i = 0; i < 4; ++i) state.wheels[i] = {0.25f * static_cast<float>(i), 0};
  Feed(state);
  const CarState heard = *UnpackCarState(PackCarState(state));
  const auto expectHung = [&](const char* when) {
    for (std::size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const Vector3 onCar = copy->transform().InverseTransformPoint(controller->wheelNode(kWheelPositions[i])->position());
      EXPECT_LT(Distance(onCar, HungBelowMount(mounts[i], heard.wheels[i].travel, *controller->wheelCollider(kWheelPositions[i]))),
                1e-4f)
          << when;
    }
  };
  ViewerSteps(1);
  expectHung("as the state came");
  hubs.transform().SetLocalPosition(hubs.transform().localPosition() + Vector3{0, 0.1f, 0});
  ViewerSteps(1);
  expectHung("after the node they hang from rose");
}

TEST_F(CarStream, AStateThatDoesNotUnpackIsIgnored) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  Feed({0, 0, 0, 0, kSpawn + Vector3{5, 0, 0}, Quaternion::Identity(), {}, {}});
  const float heardAt = copy->GetComponent<NetworkCar>()->receivedAt();
  const Vector3 heardPosition = copy->GetComponent<NetworkCar>()->receivedPosition();
  ViewerSteps(1);
  for (const Values& bad : {Values{Bytes(kCarStateBytes - 1, 0xff)}, Values{Bytes(kCarStateBytes + 1, 0)}, Values{1.0f},
                            Values{}}) {
    ViewStream stream = ViewStream::ForReading(bad);
    copy->GetComponent<NetworkCar>()->OnSerializeView(stream);
  }
  EXPECT_EQ(copy->GetComponent<NetworkCar>()->receivedAt(), heardAt);
  EXPECT_EQ(copy->GetComponent<NetworkCar>()->receivedPosition(), heardPosition);
  EXPECT_LT(Distance(heardPosition, kSpawn + Vector3{5, 0, 0}), 1e-3f);
}

TEST_F(CarStream, ACopyHoldsItsCreationPoseUntilTheFirstState) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  ViewerSteps(100);
  EXPECT_LT(Distance(CopyAt(), kSpawn), 1e-4f) << "not drawn towards the origin";
  EXPECT_LT(Angle(copy->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(CarStream, ACopyClosesAFixedShareOfTheGapEachStepAndConverges) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  const Vector3 target = kSpawn + Vector3{10, 0, 0};
  const Quaternion turned = Quaternion::Euler(0, 0, 0);
  Feed({0, 0, 0, 0, target, turned, {}, {}});
  const float turn = Angle(copy->transform().rotation(), turned);
  ViewerSteps(1);
  EXPECT_NEAR(Distance(CopyAt(), kSpawn), 0.8f, 1e-4f) << "8 % of 10 m at 0.02 s steps";
  EXPECT_NEAR(Angle(copy->transform().rotation(), turned), turn * 0.92f, 0.02f * turn);
  ViewerSteps(200);
  EXPECT_LT(Distance(CopyAt(), target), 1e-3f);
  EXPECT_LT(Angle(copy->transform().rotation(), turned), 0.05f);
}

TEST_F(CarStream, ACopyOfACarAtConstantSpeedTrailsOnlyByTheBlend) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  const Vector3 velocity{0, 0, 10};
  Feed({0, 1, 0, 0, kSpawn, Quaternion::Identity(), velocity, {}});
  const double sent = viewer->time().time;
  ViewerSteps(300);
  const Vector3 ownerNow = kSpawn + velocity * static_cast<float>(viewer->time().time - sent);
  // A target moving v·Δ per step, closed by a share f: the gap settles at v·Δ·(1 − f)/f.
  const float settled = 10 * 0.02f * 0.92f / 0.08f;
  EXPECT_NEAR(Distance(CopyAt(), ownerNow), settled, 0.05f);
  ViewerSteps(100);
  const Vector3 later = kSpawn + velocity * static_cast<float>(viewer->time().time - sent);
  EXPECT_NEAR(Distance(CopyAt(), later), settled, 0.05f) << "keeps drifting on the last velocity";
}

TEST_F(CarStream, AStateAfterALongPauseIsApproachedNeverJumpedTo) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  Feed({0, 0, 0, 0, kSpawn, Quaternion::Euler(0, 90, 0), {}, {}});
  ViewerSteps(250);  // five seconds without a word
  const Vector3 far = kSpawn + Vector3{0, 0, 50};
  Feed({0, 0, 0, 0, far, Quaternion::Euler(0, 90, 0), {}, {}});
  Vector3 last = CopyAt();
  float largest = 0;
  for (int i = 0; i < 200; ++i) {
    ViewerSteps(1);
    largest = std::max(largest, Distance(CopyAt(), last));
    last = CopyAt();
  }
  EXPECT_NEAR(largest, 4, 1e-3f) << "the first step closes 8 % of 50 m and no step more";
  EXPECT_LT(Distance(CopyAt(), far), 1e-3f);
}

// An owner that goes silent leaves a copy that drifts on but is no longer solid, so it blocks
// no one; the next state makes it solid again.
TEST_F(CarStream, ACopyWhoseOwnerFellSilentIsNotSolidUntilItHearsAgain) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  auto* chassis = copy->GetComponent<Collider>();
  Feed({0, 0, 0, 0, kSpawn, Quaternion::Identity(), {}, {}});
  ViewerSteps(10);
  EXPECT_TRUE(chassis->enabled()) << "states a fifth of a second apart are not silence";
  ViewerSteps(50);
  EXPECT_FALSE(chassis->enabled());
  Feed({0, 0, 0, 0, kSpawn, Quaternion::Identity(), {}, {}});
  ViewerSteps(1);
  EXPECT_TRUE(chassis->enabled());
}

// A copy far from where the owner's state puts the car (its device ran no frames for seconds)
// closes the gap faster than any car drives, and hits nothing on the way until it moves as
// its car does; a copy trailing a fast car by the blend is solid all along.
TEST_F(CarStream, ACopyIsSolidOnlyWhileItMovesAsItsCarDoes) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  auto* chassis = copy->GetComponent<Collider>();
  Feed({0, 0, 0, 0, kSpawn, Quaternion::Identity(), {}, {}});
  ViewerSteps(2);
  ASSERT_TRUE(chassis->enabled());
  const Vector3 far = kSpawn + Vector3{0, 0, 120};
  float solidAt = -1;  // metres from the target when the copy turned solid
  for (int steps = 0; steps < 200 && solidAt < 0; ++steps) {
    Feed({0, 0, 0, 0, far, Quaternion::Identity(), {}, {}});
    const float gap = Distance(CopyAt(), far);
    ViewerSteps(1);
    if (chassis->enabled()) solidAt = gap;
  }
  EXPECT_GT(solidAt, 0);
  EXPECT_LE(solidAt, 15.0f / 4) << "closing at four times the gap per second, 15 m/s faster than the car";

  const Vector3 velocity{0, 0, 50};
  Vector3 at = far;
  for (int i = 0; i < 150; ++i) {
    if (i % 3 == 0) Feed({0, 1, 0, 0, at, Quaternion::Identity(), velocity, {}});
    ViewerSteps(1);
    at = at + velocity * RoomDevices::kFrame;
    if (i > 100) {
      ASSERT_TRUE(chassis->enabled()) << "trailing a car at 50 m/s by " << Distance(CopyAt(), at) << " m";
    }
  }
}

// The owner's device goes silent, then leaves: the master now owns the car and, taking it
// over, drives it on from the last state it heard, with its wheels, not from where the copy
// drifted since.
TEST_F(CarStream, TheMasterTakesOverACarFromTheLastStateItsOwnerSent) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  const Vector3 lastHeard = kSpawn + Vector3{0, 0, 5};
  const Vector3 velocity{0, 0, 20};
  Feed({0, 1, 0, 0, lastHeard, Quaternion::Identity(), velocity, {}});
  ViewerSteps(100);  // two silent seconds: the copy drifts on along the last velocity
  ASSERT_GT(Distance(CopyAt(), lastHeard), 20) << "drifted";
  auto* wheel = copy->GetComponent<VehicleController>()->wheelCollider(WheelPosition::FrontLeft);
  ASSERT_FALSE(wheel->enabled());

  RoomDevices::rooms(*owner).LeaveRoom();
  for (int i = 0; i < 100 && !copy->GetComponent<NetworkView>()->IsMine(); ++i) ViewerSteps(1);
  ASSERT_TRUE(copy->GetComponent<NetworkView>()->IsMine());
  ViewerSteps(1);
  EXPECT_FALSE(wheel->enabled()) << "owning a car is not driving it";
  copy->GetComponent<NetworkCar>()->TakeOver();
  ViewerSteps(1);
  EXPECT_TRUE(wheel->enabled());
  EXPECT_LT(Distance(CopyAt(), lastHeard), 1) << "back where its owner last was";
  ViewerSteps(1);
  EXPECT_FALSE(copy->GetComponent<Rigidbody>()->kinematicNow()) << "a driven body again";
  EXPECT_GT(copy->GetComponent<Rigidbody>()->velocity().z, 10) << "keeping its speed";
}

TEST_F(CarStream, OnTheOwningDevicePhysicsAloneMovesTheCar) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  for (int i = 0; i < 100; ++i) owner->Frame(RoomDevices::kFrame);
  const Vector3 at = car->transform().position();
  EXPECT_LT(Distance(Vector3{at.x, 0, at.z}, Vector3{kSpawn.x, 0, kSpawn.z}), 0.1f)
      << "standing where it was put, not drawn towards any received pose";
  EXPECT_NEAR(at.y, kSpawn.y, 0.3f) << "resting on its wheels";
}

struct CreatorCase {
  const char* name;
  bool masterCreates;  // a bot of the master client, or a player's own car
};

class WhoDrives : public CarStream, public ::testing::WithParamInterface<CreatorCase> {};

TEST_P(WhoDrives, TheCreatorsDeviceAloneWithControlAndWheelPhysics) {
  Device& creator = GetParam().masterCreates ? *viewer : *owner;
  ASSERT_NO_FATAL_FAILURE(Create(creator));
  room.Steps(2);
  for (GameObject* object : {car, copy}) {
    const bool drives = object == car;
    SCOPED_TRACE(drives ? "creator" : "copy");
    auto* controller = object->GetComponent<VehicleController>();
    EXPECT_EQ(controller->canControl, drives);
    for (WheelCollider* wheel : object->GetComponentsInChildren<WheelCollider>(true)) {
      EXPECT_EQ(wheel->enabled(), drives);
    }
    EXPECT_EQ(object->GetComponent<Rigidbody>()->kinematicNow(), !drives);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WhoDrives,
                         ::testing::Values(CreatorCase{"PlayersCar", false}, CreatorCase{"MastersBot", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The viewer plays the hostile peer: through its copy it sends the owner's car the creation
// notice naming itself as creator, which would take the owner's controls and wheels away.
TEST_F(CarStream, AForgedCreationNoticeLeavesTheOwnerDriving) {
  ASSERT_NO_FATAL_FAILURE(Create(*owner));
  const std::int32_t viewId = car->GetComponent<NetworkView>()->viewId;
  const std::int32_t hostile = RoomDevices::rooms(*viewer).LocalPlayer().actorNumber;
  ASSERT_TRUE(RoomDevices::rooms(*viewer).RemoteCall(viewId, "OnNetworkInstantiate", TargetGroup::Others, {hostile}));
  ASSERT_TRUE(room.StepUntil([&] { return owner->log().Contains(
      "Dropped remote call 'OnNetworkInstantiate' from actor " + std::to_string(hostile) +
      ": 'Car' has no such remote operation"); }));
  EXPECT_TRUE(car->GetComponent<VehicleController>()->canControl);
  for (WheelCollider* wheel : car->GetComponentsInChildren<WheelCollider>(true)) EXPECT_TRUE(wheel->enabled());
  EXPECT_FALSE(car->GetComponent<Rigidbody>()->kinematicNow());
}

}  // namespace
}  // namespace chicane::test
