#include "progress/RegisterProgressComponents.h"

#include "platform/ComponentRegistry.h"
#include "progress/Patches.h"
#include "progress/PlayerMoney.h"

namespace chicane {

void RegisterProgressComponents(ComponentRegistry& registry) {
  registry.Register<PlayerMoney>("PlayerMoney");
  registry.Register<Patches>("Patches");
}

}  // namespace chicane
