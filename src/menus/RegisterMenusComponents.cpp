/*
 * Ties the menu component classes to string names in the registry, one call per class.
 */
#include "menus/RegisterMenusComponents.h"

#include "menus/CarLocked.h"
#include "menus/GarageController.h"
#include "menus/GarageGUIController.h"
#include "menus/MainMenuController.h"
#include "menus/ScreenFader.h"
#include "menus/ToggleCarDamage.h"
#include "menus/Utils.h"
#include "menus/Version.h"
#include "platform/ComponentRegistry.h"

namespace chicane {

// Content files refer to these strings, so renaming a class must leave its string unchanged, and a
// new component needs its own line here.
void RegisterMenusComponents(ComponentRegistry& registry) {
  registry.Register<CarLocked>("CarLocked");
  registry.Register<GarageController>("GarageController");
  registry.Register<GarageGUIController>("GarageGUIController");
  registry.Register<MainMenuController>("MainMenuController");
  registry.Register<ScreenFader>("ScreenFader");
  registry.Register<ToggleCarDamage>("ToggleCarDamage");
  registry.Register<Utils>("Utils");
  registry.Register<Version>("Version");
}

}  // namespace chicane
