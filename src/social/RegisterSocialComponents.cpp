#include "social/RegisterSocialComponents.h"

#include "platform/ComponentRegistry.h"
#include "social/Odometer.h"
#include "social/PlayerAvatar.h"

namespace chicane {

void RegisterSocialComponents(ComponentRegistry& registry) {
  registry.Register<PlayerAvatar>("PlayerAvatar");
  registry.Register<Odometer>("Odometer");
}

}  // namespace chicane
