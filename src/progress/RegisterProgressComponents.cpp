/*
 * Registers the progress components under the names that content files use for them, so changing a
 * string here breaks the files that name it.
 */
#include "progress/RegisterProgressComponents.h"

#include "platform/ComponentRegistry.h"
#include "progress/DailyGifts.h"
#include "progress/Patches.h"
#include "progress/PlayerMoney.h"
#include "progress/SpawnBonus.h"

namespace chicane {

void RegisterProgressComponents(ComponentRegistry& registry) {
  registry.Register<PlayerMoney>("PlayerMoney");
  registry.Register<Patches>("Patches");
  registry.Register<DailyGifts>("DailyGifts");
  registry.Register<SpawnBonus>("SpawnBonus");
}

}  // namespace chicane
