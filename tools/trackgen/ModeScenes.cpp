#include "ModeScenes.h"

#include <string>

#include "Arena.h"
#include "ContentJson.h"
#include "TrackContent.h"

namespace chicane::trackgen {

namespace {
// What a race of four players pays each of them: no place is worth more among four.
constexpr int kFourCarReward = 2500;
}  // namespace

json FreeRaceScene() {
  const json manager = {{"type", "FreeRideManager2"},
                        {"fields",
                         {{"lapGUI", "Race/Hud/Lap"},
                          {"positionGUI", "Race/Hud/Position"},
                          {"speedGUI", "Race/Hud/Speed"},
                          {"messagesGUI", "Race/Hud/Messages"},
                          {"weaponImageGUI", "Race/Hud/WeaponImage"},
                          {"weaponTextGUI", "Race/Hud/WeaponText"},
                          {"rewardedGUI", "Race/EndRacePanel/Rewarded"},
                          {"rewardAmount", kFourCarReward},
                          {"playersPanel", "Race/PlayersPanel"},
                          {"endRacePanel", "Race/EndRacePanel"},
                          {"spawnPoints", SpawnPoints()},
                          {"cam", "Camera"},
                          {"carInputs", "Dashboard"}}}};
  return TrackScene("TrackN" + std::to_string(kFreeRaceTrack), manager);
}

json TunedRideScene() {
  json carTemplates = json::array();
  for (int car = 0; car < 4; ++car) carTemplates.push_back("TunedCar" + std::to_string(car));
  const json manager = {{"type", "RaceManager2"},
                        {"fields", {{"spawnPoints", SpawnPoints()}, {"carTemplateNames", carTemplates}}}};
  return TrackScene("TrackN" + std::to_string(kArenaIndex), manager);
}

}  // namespace chicane::trackgen
