/*
 * Records the visit in the preferences, then counts the marks to decide on the achievement.
 */
#include "social/CheckExploredTracks.h"

#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "platform/SocialBehaviour.h"
#include "platform/SocialIds.h"

namespace chicane {

void CheckExploredTracks::Start() {
  Preferences& prefs = runtime().prefs();
  // Marked before the count, so the last missing track completes the set at this very start. With
  // tracksCount 4, indexes 0 to 3 are read.
  prefs.SetInt(keys::Explored(runtime().sceneName()), 1);
  std::int32_t explored = 0;
  for (std::int32_t i = 0; i < tracksCount; ++i) {
    if (prefs.GetInt(keys::Explored(keys::RaceScene(i)), 0) == 1) ++explored;
  }
  if (explored != tracksCount) return;
  if (SocialBehaviour* social = SocialBehaviour::Instance(runtime())) {
    social->UnlockAchievement(SocialIds::achievement_explore_all_tracks);
  }
}

}  // namespace chicane
