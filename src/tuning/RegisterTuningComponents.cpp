/*
 * Enters the tuning components in the component registry, pairing each class with a text name that
 * matches its own.
 */
#include "tuning/RegisterTuningComponents.h"

#include "platform/ComponentRegistry.h"
#include "tuning/CarPartCategory.h"
#include "tuning/ColorSetting.h"
#include "tuning/CommonPart.h"
#include "tuning/DamageParts.h"
#include "tuning/LengthSetting.h"
#include "tuning/MaterialPart.h"
#include "tuning/OriginalPart.h"
#include "tuning/ReplaceablePart.h"
#include "tuning/TexturedPart.h"
#include "tuning/TuningController.h"
#include "tuning/TuningManagerCar.h"
#include "tuning/TuningManagerGarage.h"
#include "tuning/TuningManagerPrices.h"
#include "tuning/TuningPartPurchase.h"
#include "tuning/WheelPart.h"

namespace chicane {

// A new tuning component needs its header included above and an entry here. The names are plain
// strings, so renaming a class does not change its entry, and whatever looks a type up by text
// depends on the string rather than on the class. BonusPart has no entry because it is a plain
// struct read as a field value, not a component.
void RegisterTuningComponents(ComponentRegistry& registry) {
  registry.Register<TuningManagerCar>("TuningManagerCar");
  registry.Register<TuningManagerGarage>("TuningManagerGarage");
  registry.Register<TuningManagerPrices>("TuningManagerPrices");
  registry.Register<CarPartCategory>("CarPartCategory");
  registry.Register<CommonPart>("CommonPart");
  registry.Register<ColorSetting>("ColorSetting");
  registry.Register<DamageParts>("DamageParts");
  registry.Register<LengthSetting>("LengthSetting");
  registry.Register<WheelPart>("WheelPart");
  registry.Register<OriginalPart>("OriginalPart");
  registry.Register<MaterialPart>("MaterialPart");
  registry.Register<ReplaceablePart>("ReplaceablePart");
  registry.Register<TexturedPart>("TexturedPart");
  registry.Register<TuningController>("TuningController");
  registry.Register<TuningPartPurchase>("TuningPartPurchase");
}

}  // namespace chicane
