#include "combat/LocalCar.h"

#include "platform/Runtime.h"
#include "race/FreeRideManager.h"
#include "race/FreeRideManager2.h"
#include "race/RaceManager.h"

namespace chicane {

LocalCar LocalCar::Of(Runtime& runtime) {
  if (RaceManager* race = RaceManager::Instance(runtime)) {
    return {race->car.get(), race->weaponImageGUI, race->weaponTextGUI};
  }
  if (FreeRideManager2* ride = FreeRideManager2::Instance(runtime)) {
    return {ride->car.get(), ride->weaponImageGUI, ride->weaponTextGUI};
  }
  // The free ride shows no weapon HUD of its own: its cars carry theirs, when they have one.
  if (FreeRideManager* ride = FreeRideManager::Instance(runtime)) return {ride->car.get(), nullptr, nullptr};
  return {};
}

}  // namespace chicane
