#include "network/RegisterNetworkComponents.h"

#include "engine/ComponentRegistry.h"
#include "network/NetworkCar.h"
#include "network/NetworkCar2.h"

namespace chicane {

void RegisterNetworkComponents(ComponentRegistry& registry) {
  registry.Register<NetworkCar>("NetworkCar");
  registry.Register<NetworkCar2>("NetworkCar2");
}

}  // namespace chicane
