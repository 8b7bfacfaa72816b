/*
 * Enters the race components, from checkpoints to scene managers, in a registry under text names.
 * Each name is a literal beside its type, so renaming a class does not change it, and anything
 * that looks a component up by name depends on that literal staying the same.
 */
#include "race/RegisterRaceComponents.h"

#include "platform/ComponentRegistry.h"
#include "race/CarGUI.h"
#include "race/CarGUI2.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/CarRaceControl2.h"
#include "race/Checkpoint.h"
#include "race/FreeRideManager.h"
#include "race/FreeRideManager2.h"
#include "race/RaceManager.h"
#include "race/RaceManager2.h"

namespace chicane {

void RegisterRaceComponents(ComponentRegistry& registry) {
  registry.Register<Checkpoint>("Checkpoint");
  registry.Register<CarRaceControl>("CarRaceControl");
  registry.Register<CarRaceControl2>("CarRaceControl2");
  registry.Register<CarGUI>("CarGUI");
  registry.Register<CarGUI2>("CarGUI2");
  registry.Register<CarPanelGUI>("CarPanelGUI");
  registry.Register<RaceManager>("RaceManager");
  registry.Register<RaceManager2>("RaceManager2");
  registry.Register<FreeRideManager>("FreeRideManager");
  registry.Register<FreeRideManager2>("FreeRideManager2");
}

}  // namespace chicane
