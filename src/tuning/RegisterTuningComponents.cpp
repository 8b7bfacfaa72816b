#include "tuning/RegisterTuningComponents.h"

#include "platform/ComponentRegistry.h"
#include "tuning/TuningManagerCar.h"
#include "tuning/TuningManagerGarage.h"
#include "tuning/TuningManagerPrices.h"

namespace chicane {

void RegisterTuningComponents(ComponentRegistry& registry) {
  registry.Register<TuningManagerCar>("TuningManagerCar");
  registry.Register<TuningManagerGarage>("TuningManagerGarage");
  registry.Register<TuningManagerPrices>("TuningManagerPrices");
}

}  // namespace chicane
