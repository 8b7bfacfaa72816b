// The dashboard's speedometer: the HUD label shows the bound car's speed as the vehicle
// controller measures it, on the grid too, where the car does not yet accept control.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "platform/DashboardInput.h"
#include "platform/Input.h"
#include "platform/TextLabel.h"

namespace chicane::test {
namespace {

struct SpeedCase {
  const char* name;
  bool bound;       // the dashboard drives the car
  bool canControl;  // the car accepts the dashboard's inputs
  float throttle;   // "Vertical"
  bool moves;       // the car is expected to be under way
};

class Speedometer : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(Speedometer, ShowsTheBoundCarsSpeedInKilometresAnHour) {
  const SpeedCase& c = GetParam();
  PhysicsDevice world;
  world.Ground();
  GameObject& car = world.Car("Car", {0, 0, 0});
  auto* vehicle = car.GetComponent<VehicleController>();
  vehicle->canControl = c.canControl;
  auto& speed = world.scene().CreateObject("Speed").AddComponent<TextLabel>();
  auto& dashboard = world.scene().CreateObject("Dashboard").AddComponent<DashboardInput>();
  dashboard.speedLabel = &speed;
  if (c.bound) dashboard.SetVehicle(vehicle);
  world.device->input().SetAxis("Vertical", c.throttle);
  world.Steps(150);

  if (!c.bound) {
    EXPECT_EQ(speed.text, "") << "a dashboard without a car wrote " << speed.text;
    return;
  }
  EXPECT_EQ(speed.text, std::to_string(std::lround(vehicle->speed())) + " km/h");
  if (c.moves) {
    EXPECT_GT(vehicle->speed(), 20) << "the car never got going";
  } else {
    EXPECT_EQ(speed.text, "0 km/h");
  }
}

INSTANTIATE_TEST_SUITE_P(Dashboard, Speedometer,
                         ::testing::Values(SpeedCase{"Driving", true, true, 1, true},
                                           SpeedCase{"OnTheGrid", true, false, 1, false},
                                           SpeedCase{"Unbound", false, true, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The label follows the car down again once the driver brakes, rather than keeping the
// fastest speed it showed.
TEST(Speedometer, FollowsTheCarWhenItSlowsDown) {
  PhysicsDevice world;
  world.Ground();
  GameObject& car = world.Car("Car", {0, 0, 0});
  auto* vehicle = car.GetComponent<VehicleController>();
  auto& speed = world.scene().CreateObject("Speed").AddComponent<TextLabel>();
  auto& dashboard = world.scene().CreateObject("Dashboard").AddComponent<DashboardInput>();
  dashboard.speedLabel = &speed;
  dashboard.SetVehicle(vehicle);
  world.device->input().SetAxis("Vertical", 1);
  world.Steps(150);
  const std::string fast = speed.text;
  const float fastest = vehicle->speed();
  world.device->input().SetAxis("Vertical", -1);
  world.Steps(40);
  EXPECT_LT(vehicle->speed(), fastest - 10) << "the brakes did not slow the car";
  EXPECT_NE(speed.text, fast);
  EXPECT_EQ(speed.text, std::to_string(std::lround(vehicle->speed())) + " km/h");
}

}  // namespace
}  // namespace chicane::test
