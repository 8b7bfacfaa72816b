// Riding the component-tuned cars together, from the lobby on: two players' Devices on
// virtual time over the in-process room server.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/PreferenceKeys.h"
#include "platform/VehicleController.h"
#include "race/CarRaceControl2.h"
#include "race/RaceManager2.h"
#include "support/RideTable.h"
#include "tuning/TuningController.h"

namespace chicane::test {
namespace {

constexpr double kRideBound = 60;

app::FreeRideOptions Tuned() {
  app::FreeRideOptions o;
  o.mode = app::RideMode::Tuned;
  o.seconds = kRideBound;
  return o;
}

class TunedRide : public ::testing::Test {
 protected:
  RideTable table{{"Alex", "Bo"}, 2};
  app::FreeRideSession* ride = nullptr;

  void SetUp() override {
    table.device(0).prefs().SetString(keys::InstalledParts(2), "120010002");
    table.device(0).prefs().SetInt(keys::CarColor(2), 3);
    table.device(1).prefs().SetString(keys::InstalledParts(2), "010200101");
    table.device(1).prefs().SetInt(keys::CarColor(2), 5);
    ride = &table.Ride(Tuned());
    ASSERT_TRUE(table.StepUntil(
        [&] {
          for (std::size_t i = 0; i < table.size(); ++i) {
            Device& d = table.device(i);
            if (!RaceManager2::Instance(d) || d.scene().FindObjectsOfType<CarRaceControl2>().size() != 2) return false;
          }
          return table.device(0).time().timeSinceLevelLoad > 1;
        },
        kRideBound))
        << table.printed();
  }
  // Player `owner`'s car as device `on` has it.
  GameObject& CarOf(std::size_t owner, std::size_t on) {
    const auto* local = RaceManager2::Instance(table.device(owner))->localCar.get();
    const std::int32_t viewId = local->GetComponent<NetworkView>()->viewId;
    return table.device(on).services().Get<NetworkObjects>().Find(viewId)->gameObject();
  }
};

// Each car's tuning and colour reach every device through CarGUI2, its owner's own included;
// the tuning bonus only the others. Nobody waits or counts down: the cars drive at once.
TEST_F(TunedRide, TheLookReachesEveryDeviceAndTheBonusTheOthers) {
  struct Look {
    const char* parts;
    std::int32_t color;
  };
  const Look looks[] = {{"120010002", 3}, {"010200101", 5}};
  for (std::size_t owner = 0; owner < 2; ++owner) {
    for (std::size_t on = 0; on < 2; ++on) {
      SCOPED_TRACE("car of " + std::to_string(owner) + " on " + std::to_string(on));
      GameObject& car = CarOf(owner, on);
      EXPECT_EQ(car.name, "TunedCar2");
      const auto* tuning = car.GetComponentInChildren<TuningController>(true);
      ASSERT_NE(tuning, nullptr);
      EXPECT_EQ(tuning->InstalledParts(), looks[owner].parts);
      EXPECT_EQ(tuning->CarColor(), looks[owner].color);
    }
  }
  EXPECT_TRUE(Logged(table.device(1), "Received bonus tuning for: Alex"));
  EXPECT_FALSE(Logged(table.device(0), "Received bonus tuning for: Alex"));
  EXPECT_TRUE(Logged(table.device(0), "Received bonus tuning for: Bo"));
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(Logged(table.device(i), "Start"));
    EXPECT_FALSE(Logged(table.device(i), "Countdown"));
    EXPECT_EQ(RaceManager2::Instance(table.device(i))->loadedPlayers, 2);
    EXPECT_TRUE(CarOf(i, i).GetComponent<VehicleController>()->canControl);
  }
}

// A player who leaves is back in the lobby; the other device takes the car off the road.
TEST_F(TunedRide, APlayerLeavingGoesBackToTheLobbyAndItsCarGoes) {
  GameObject& boOnAlex = CarOf(1, 0);
  RaceManager2::Instance(table.device(1))->ResetToMenu();
  ASSERT_TRUE(table.StepUntil([&] { return table.device(1).sceneName() == "Menu"; }, 5));
  ASSERT_TRUE(table.StepUntil([&] { return Logged(table.device(0), "Bo disconnected..."); }, 5));
  EXPECT_FALSE(boOnAlex.activeSelf());
  EXPECT_FALSE(ride->over());
}

}  // namespace
}  // namespace chicane::test
