/*
 * Ties each social component class to the text name under which the registry knows it.
 */
#include "social/RegisterSocialComponents.h"

#include "platform/ComponentRegistry.h"
#include "social/CheckExploredTracks.h"
#include "social/Odometer.h"
#include "social/PlayerAvatar.h"
#include "social/SocialAchievements.h"
#include "social/SocialButton.h"
#include "social/SocialHelper.h"
#include "social/SocialInstance.h"

namespace chicane {

void RegisterSocialComponents(ComponentRegistry& registry) {
  // Content matches the string, not the class, so a class can be renamed freely while its string
  // stays. A new social component needs its own line here before content can name it.
  registry.Register<PlayerAvatar>("PlayerAvatar");
  registry.Register<Odometer>("Odometer");
  registry.Register<SocialInstance>("SocialInstance");
  registry.Register<SocialHelper>("SocialHelper");
  registry.Register<SocialAchievements>("SocialAchievements");
  registry.Register<SocialButton>("SocialButton");
  registry.Register<CheckExploredTracks>("CheckExploredTracks");
}

}  // namespace chicane
