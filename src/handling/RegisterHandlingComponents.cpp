/*
 * Ties each component type of this folder to the name under which the registry knows it. The names
 * are plain strings, independent of the class names as far as the language goes.
 */
#include "handling/RegisterHandlingComponents.h"

#include "handling/BrokenLamp.h"
#include "handling/CarAerodynamics.h"
#include "handling/CarInput.h"
#include "handling/GuiDoFade.h"
#include "handling/GuiDoMove.h"
#include "handling/InputManager.h"
#include "handling/MouseOrbitImproved.h"
#include "handling/Spinner.h"
#include "handling/SuspensionArm.h"
#include "handling/ToggleControls.h"
#include "platform/ComponentRegistry.h"

namespace chicane {

// Content files refer to these strings, so renaming a class must leave its string as it is, and a
// new component needs a line here before content can name it.
void RegisterHandlingComponents(ComponentRegistry& registry) {
  registry.Register<MouseOrbitImproved>("MouseOrbitImproved");
  registry.Register<Spinner>("Spinner");
  registry.Register<BrokenLamp>("BrokenLamp");
  registry.Register<CarAerodynamics>("CarAerodynamics");
  registry.Register<SuspensionArm>("SuspensionArm");
  registry.Register<GuiDoFade>("GuiDoFade");
  registry.Register<GuiDoMove>("GuiDoMove");
  registry.Register<ToggleControls>("ToggleControls");
  registry.Register<CarInput>("CarInput");
  registry.Register<InputManager>("InputManager");
}

}  // namespace chicane
