#include "menus/RegisterMenusComponents.h"

#include "menus/CarLocked.h"
#include "menus/GarageController.h"
#include "menus/GarageGUIController.h"
#include "platform/ComponentRegistry.h"

namespace chicane {

void RegisterMenusComponents(ComponentRegistry& registry) {
  registry.Register<CarLocked>("CarLocked");
  registry.Register<GarageController>("GarageController");
  registry.Register<GarageGUIController>("GarageGUIController");
}

}  // namespace chicane
