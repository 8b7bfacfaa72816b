// Free rides in the arena from the lobby on, every player a Device of its own, on virtual
// time over the in-process room server.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/TextLabel.h"
#include "platform/VehicleController.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/FreeRideManager.h"
#include "social/Odometer.h"
#include "support/RideTable.h"

namespace chicane::test {
namespace {

using app::FreeRideOptions;

FreeRideOptions Seconds(double seconds) {
  FreeRideOptions o;
  o.seconds = seconds;
  return o;
}

// No countdown and nobody waited for: each car is released in the frame its scene starts,
// and the ride is driven and counted on the odometer; only the other devices' copies of a
// car carry a progress tracker.
TEST(FreeRide, EveryCarDrivesFromItsFirstFrameWithoutACountdown) {
  RideTable table({"Alex", "Bo", "Cy"});
  app::FreeRideSession& ride = table.Ride(Seconds(4));
  std::map<Device*, bool> seen;
  ASSERT_TRUE(table.StepUntil(
      [&] {
        for (std::size_t i = 0; i < table.size(); ++i) {
          Device& d = table.device(i);
          FreeRideManager* manager = FreeRideManager::Instance(d);
          if (!manager || seen[&d]) continue;
          seen[&d] = true;
          GameObject* car = manager->car.get();
          EXPECT_NE(car, nullptr) << i;
          if (car) {
            EXPECT_TRUE(car->GetComponent<VehicleController>()->canControl) << "device " << i;
          }
        }
        return ride.over();
      },
      120));
  ASSERT_TRUE(ride.succeeded()) << ride.failure() << "\n" << table.printed();
  ASSERT_EQ(seen.size(), 3u);

  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    Device& d = table.device(i);
    EXPECT_TRUE(Logged(d, "Start"));
    EXPECT_FALSE(Logged(d, "Countdown"));
    FreeRideManager* manager = FreeRideManager::Instance(d);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->loadedPlayers, 3) << "every device's ConfirmLoad arrives, though none is waited for";
    GameObject* own = manager->car.get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetComponent<CarRaceControl>(), nullptr);
    EXPECT_GT(own->GetComponent<Odometer>()->odometer, 0.2f) << "more than 20 m driven from a standing start";
    const auto cars = d.scene().FindObjectsOfType<VehicleController>();
    EXPECT_EQ(cars.size(), 3u);
    for (VehicleController* car : cars) {
      if (&car->gameObject() != own) {
        EXPECT_NE(car->GetComponent<CarRaceControl>(), nullptr);
      }
    }
  }
  const std::string printed = table.printed();
  for (const char* line : {"Alex: start\n", "Bo: start\n", "Cy: start\n", "player ", "\nAlex ", "\nBo ", "\nCy "}) {
    EXPECT_NE(printed.find(line), std::string::npos) << line << " in\n" << printed;
  }
}

// One player leaves by the scene's button, another is dropped from the room: both devices go
// back to the lobby, and the others let go of their cars and clear the panel rows.
TEST(FreeRide, PlayersLeavingMidRideGoBackToTheLobbyAndTheirCarsGo) {
  RideTable table({"Alex", "Bo", "Cy"});
  const app::FreeRideSession& ride = table.Ride(Seconds(30));
  Device& alex = table.device(0);
  Device& bo = table.device(1);
  Device& cy = table.device(2);
  ASSERT_TRUE(table.StepUntil(
      [&] {
        return FreeRideManager::Instance(alex) && alex.scene().FindObjectsOfType<VehicleController>().size() == 3 &&
               alex.time().timeSinceLevelLoad > 2;
      },
      60))
      << table.printed();
  FreeRideManager& manager = *FreeRideManager::Instance(alex);
  std::vector<TextLabel*> rowLabels;
  for (Transform* row : manager.playersPanel->children()) {
    if (auto* gui = row->gameObject().GetComponent<CarPanelGUI>(); gui && gui->playerMessage) {
      gui->playerMessage->SetEnabled(true);
      rowLabels.push_back(gui->playerMessage);
    }
  }
  ASSERT_FALSE(rowLabels.empty());
  std::vector<GameObject*> leaving;
  for (VehicleController* car : alex.scene().FindObjectsOfType<VehicleController>()) {
    if (&car->gameObject() != manager.car.get()) leaving.push_back(&car->gameObject());
  }

  FreeRideManager::Instance(bo)->ResetToMenu();
  ASSERT_TRUE(RideTable::rooms(cy).LeaveRoom());
  ASSERT_TRUE(table.StepUntil([&] { return bo.sceneName() == "Menu" && cy.sceneName() == "Menu"; }, 5));
  ASSERT_TRUE(table.StepUntil([&] { return Logged(alex, "Bo disconnected...") && Logged(alex, "Cy disconnected..."); }, 5));
  EXPECT_TRUE(manager.carControllers.empty());
  for (GameObject* car : leaving) EXPECT_FALSE(car->activeSelf());
  for (TextLabel* label : rowLabels) EXPECT_FALSE(label->enabled());
  EXPECT_TRUE(manager.car->GetComponent<VehicleController>()->canControl) << "the ride goes on";
  EXPECT_FALSE(ride.over());
}

}  // namespace
}  // namespace chicane::test
