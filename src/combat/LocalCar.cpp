#include "combat/LocalCar.h"

#include "platform/Runtime.h"
#include "race/RaceManager.h"

namespace chicane {

LocalCar LocalCar::Of(Runtime& runtime) {
  if (RaceManager* race = RaceManager::Instance(runtime)) {
    return {race->car.get(), race->weaponImageGUI, race->weaponTextGUI};
  }
  return {};
}

}  // namespace chicane
