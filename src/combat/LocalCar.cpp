/*
 * Looks for the scene's manager in a fixed order and copies the pointers of the first one found. A
 * race manager whose car is still null ends the search too, so callers must check `car`.
 */
#include "combat/LocalCar.h"

#include "platform/Runtime.h"
#include "race/FreeRideManager.h"
#include "race/FreeRideManager2.h"
#include "race/RaceManager.h"

namespace chicane {

namespace {
template <typename Manager>
LocalCar HeldBy(const Manager& manager) {
  return {manager.car.get(), manager.weaponImageGUI, manager.weaponTextGUI};
}
}  // namespace

LocalCar LocalCar::Of(Runtime& runtime) {
  if (RaceManager* race = RaceManager::Instance(runtime)) return HeldBy(*race);
  if (FreeRideManager2* ride = FreeRideManager2::Instance(runtime)) return HeldBy(*ride);
  if (FreeRideManager* ride = FreeRideManager::Instance(runtime)) return HeldBy(*ride);
  return {};
}

}  // namespace chicane
