// The driver's input on cars of two players in one room: the local player's own car takes
// the axes and is righted; the bots and the copies of the other player's car are not the
// local player's to drive or to right.

#include <gtest/gtest.h>

#include <cmath>

#include "handling/CarInput.h"
#include "platform/ComputerDriver.h"
#include "platform/Input.h"
#include "platform/Rigidbody.h"
#include "platform/VehicleController.h"
#include "../race/RoomDevices.h"

namespace chicane::test {
namespace {

constexpr Quaternion kOnItsRoof = {0, 0, 1, 0};  // half a turn about the forward axis

nlohmann::json InputCarTemplate() {
  nlohmann::json car = CarTemplate();
  car["object"]["components"].push_back({{"type", "BasicCarController"}});
  car["object"]["components"].push_back({{"type", "CarInput"}});
  return car;
}

class CarInputs : public TwoPlayers {
 protected:
  GameObject* own = nullptr;   // the player's car, on the player's device
  GameObject* copy = nullptr;  // its copy on the master's device

  void SetUp() override {
    room.content.AddTemplate("InputCar", {"templates/InputCar.json", InputCarTemplate()});
    ASSERT_NO_FATAL_FAILURE(TwoPlayers::SetUp());
    std::tie(own, copy) = room.CreateWithCopy(*player, *master, "InputCar", {0, 0.6f, 0}, Quaternion::Identity());
    ASSERT_TRUE(own && copy);
    room.Steps(20);  // settled on its wheels
  }
  // One frame of the master's device alone: no new state of the player's car arrives there.
  void MasterFrame() {
    room.hub.Step(master->time().unscaledTime);
    master->Frame(RoomDevices::kFrame);
  }
  static VehicleController& Vehicle(GameObject* car) { return *car->GetComponent<VehicleController>(); }
};

struct AxesCase {
  const char* title;
  float horizontal, vertical;
  bool canControl;
  float steer, throttle, brake;  // what the car's controller takes
};

class Axes : public CarInputs, public ::testing::WithParamInterface<AxesCase> {};

TEST_P(Axes, BecomeTheMoveOfTheOwnCar) {
  const AxesCase& c = GetParam();
  Vehicle(own).canControl = c.canControl;
  player->input().SetAxis("Horizontal", c.horizontal);
  player->input().SetAxis("Vertical", c.vertical);
  room.Step();
  EXPECT_FLOAT_EQ(Vehicle(own).steerInput, c.steer);
  EXPECT_FLOAT_EQ(Vehicle(own).throttleInput, c.throttle);
  EXPECT_FLOAT_EQ(Vehicle(own).brakeInput, c.brake);
  EXPECT_FLOAT_EQ(Vehicle(own).handbrakeInput, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Axes,
    ::testing::Values(AxesCase{"Still", 0, 0, true, 0, 0, 0},
                      AxesCase{"FullThrottleLeft", -0.5f, 1, true, -0.5f, 1, 0},
                      AxesCase{"FullReverseIsBrake", 0.3f, -1, true, 0.3f, 0, 1},
                      AxesCase{"PartThrottle", 1, 0.4f, true, 1, 0.4f, 0},
                      AxesCase{"BeyondTheRange", 2, -3, true, 1, 0, 1},
                      AxesCase{"BeforeTheStartNothingMoves", -1, 1, false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.title); });

// With the axes not read, the values that other code set go on being applied, the handbrake
// among them.
TEST_F(CarInputs, NotControlableKeepsApplyingTheLastValues) {
  auto& input = *own->GetComponent<CarInput>();
  input.controlable = false;
  input.Steer = 0.25f;
  input.Accell = -0.5f;
  input.Handbrake = 0.7f;
  player->input().SetAxis("Vertical", 1);
  room.Steps(3);
  EXPECT_FLOAT_EQ(Vehicle(own).steerInput, 0.25f);
  EXPECT_FLOAT_EQ(Vehicle(own).throttleInput, 0);
  EXPECT_FLOAT_EQ(Vehicle(own).brakeInput, 0.5f);
  EXPECT_FLOAT_EQ(Vehicle(own).handbrakeInput, 0.7f);
}

// The master's thumbs on the axes reach neither the copy of the player's car nor a bot.
TEST_F(CarInputs, DrivesNeitherACopyNorABot) {
  GameObject* bot = RoomDevices::net(*master).Instantiate("InputCar", {10, 0.6f, 0}, Quaternion::Identity());
  ASSERT_NE(bot, nullptr);
  bot->AddComponent<ComputerDriver>();  // the scene has no route: it writes nothing itself
  for (int i = 0; i < 20; ++i) MasterFrame();
  master->input().SetAxis("Horizontal", 1);
  master->input().SetAxis("Vertical", 1);
  for (int i = 0; i < 3; ++i) MasterFrame();
  for (GameObject* car : {copy, bot}) {
    SCOPED_TRACE(car == bot ? "bot" : "copy");
    EXPECT_FLOAT_EQ(Vehicle(car).steerInput, 0);
    EXPECT_FLOAT_EQ(Vehicle(car).throttleInput, 0);
  }
}

struct RightingCase {
  const char* title;
  bool onRoof;
  float speed;  // m/s along x
  bool fire3;
  bool controlable;
  bool righted;
};

class Righting : public CarInputs, public ::testing::WithParamInterface<RightingCase> {};

TEST_P(Righting, OnlyAStillCarOnItsRoofOrTheButton) {
  const RightingCase& c = GetParam();
  const float yaw = 30;
  own->GetComponent<CarInput>()->controlable = c.controlable;
  Quaternion pose = Quaternion::Euler(0, yaw, 0);
  if (c.onRoof) pose = pose * kOnItsRoof;
  own->transform().SetPositionAndRotation({0, 1.5f, 0}, pose);
  own->GetComponent<Rigidbody>()->SetVelocity({c.speed, 0, 0});
  own->GetComponent<Rigidbody>()->SetAngularVelocity(Vector3::Zero());
  if (c.fire3) player->input().PressButton("Fire3");
  room.Step();
  const float up = own->transform().up().y;
  if (c.righted) {
    EXPECT_GT(up, 0.99f);
    EXPECT_NEAR(own->transform().rotation().EulerAngles().y, yaw, 1.0f) << "the heading is kept";
  } else {
    EXPECT_LT(up, -0.99f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Righting,
    ::testing::Values(RightingCase{"OnItsRoofAtRest", true, 0, false, true, true},
                      RightingCase{"OnItsRoofSliding", true, 2, false, true, false},
                      RightingCase{"OnItsRoofSlidingButtonHeld", true, 2, true, true, true},
                      RightingCase{"JustUnderTheLimit", true, 0.09f, false, true, true},
                      RightingCase{"UprightButtonHeld", false, 0, true, true, true},
                      RightingCase{"AxesNotRead", true, 0, true, false, false}),
    [](const auto& info) { return std::string(info.param.title); });

// A copy lying on its roof is its owner's to right: this device leaves it as its owner's
// stream last showed it.
TEST_F(CarInputs, ACopyIsNeverRightedHere) {
  copy->transform().SetRotation(kOnItsRoof);
  master->input().PressButton("Fire3");
  MasterFrame();
  EXPECT_LT(copy->transform().up().y, 0.0f) << "turned only by the blend towards its owner's last state";
}

}  // namespace
}  // namespace chicane::test
