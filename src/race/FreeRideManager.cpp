/*
 * Starts a ride in one pass: Start registers the manager, calls Arrive and gives the start signal
 * in the same call, so no race state is kept. CreateCars stores the held car and StartRace hands
 * it over, together with a list of the trackers found in the scene.
 */
#include "race/FreeRideManager.h"

#include "platform/DashboardInput.h"
#include "platform/Runtime.h"
#include "race/CarGUI.h"
#include "race/CarRaceControl.h"
#include "race/MileageCounter.h"
#include "race/RaceCars.h"

namespace chicane {

FreeRideManager* FreeRideManager::Instance(Runtime& runtime) { return runtime.singletons().Get<FreeRideManager>(); }

void FreeRideManager::Start() {
  runtime().singletons().Set(this);
  Arrive();
  StartRace();
}

void FreeRideManager::CreateCars() {
  runtime().log().Write("Created car");
  const auto [created, n] =
      RaceCars::CreateSelectedCar(runtime(), roomService(), network(), carTemplateNames, spawnPoints);
  if (!created) return;
  car = created;
  RaceCars::HoldLocal(*created, cam, carInputs);
  // Nothing here ranks the local car; the other devices' copies keep their trackers.
  if (auto* tracker = created->GetComponent<CarRaceControl>()) runtime().scene().Destroy(*tracker);
  if (auto* odometer = created->GetComponent<MileageCounter>()) odometer->StartOdometer();
  if (auto* gui = created->GetComponent<CarGUI>()) gui->SendStoredLook(n);
}

void FreeRideManager::StartRace() {
  runtime().log().Write("Start");
  for (CarRaceControl* tracker : runtime().scene().FindObjectsOfType<CarRaceControl>()) {
    // Keeps out the local tracker that CreateCars has just destroyed, should the scan still return
    // it.
    if (!tracker->IsDestroyed()) carControllers.emplace_back(tracker);
  }
  // Car is empty when creation failed; ReleaseLocal then returns at once.
  RaceCars::ReleaseLocal(car.get(), carInputs);
}

void FreeRideManager::OnPlayerLeftRoom(const RoomPlayer& player) {
  RaceCars::PlayerLeft(runtime(), player, carControllers, playersPanel, {&carPanelGUIs});
}

}  // namespace chicane
