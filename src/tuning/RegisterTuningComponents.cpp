#include "tuning/RegisterTuningComponents.h"

#include "engine/ComponentRegistry.h"
#include "tuning/TuningManagerCar.h"

namespace chicane {

void RegisterTuningComponents(ComponentRegistry& registry) {
  registry.Register<TuningManagerCar>("TuningManagerCar");
}

}  // namespace chicane
