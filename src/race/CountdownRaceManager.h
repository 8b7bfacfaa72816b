#pragma once
// What the race manager and the race manager without bots share: the race's HUD, panels and
// local car, the master's countdown on the room's shared clock once every player still in
// the room has confirmed loading, the start signal that puts every tracker on the grid and
// lets the local car go, and the panel rows cleared when a player leaves. The ranking keeps
// the places the master fixed; each manager pays its own reward.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/FieldSchema.h"
#include "platform/Ref.h"
#include "race/RaceSceneManager.h"
#include "race/RaceState.h"

namespace chicane {

class CarPanelGUI;
class CarRaceControl;
class ChaseCamera;
class DashboardInput;
class GameObject;
class Image;
class TextLabel;
class Transform;

class CountdownRaceManager : public RaceSceneManager {
 public:
  TextLabel* lapGUI = nullptr;
  TextLabel* positionGUI = nullptr;
  TextLabel* speedGUI = nullptr;
  TextLabel* messagesGUI = nullptr;
  Image* weaponImageGUI = nullptr;
  TextLabel* weaponTextGUI = nullptr;
  TextLabel* rewardedGUI = nullptr;
  std::int32_t rewardAmount = 0;
  bool rewarded = false;
  Transform* playersPanel = nullptr;
  Transform* endRacePanel = nullptr;
  std::vector<CarPanelGUI*> carPanelGUIs;
  std::vector<CarPanelGUI*> endRaceGUIs;
  Ref<CarRaceControl> localCar;
  std::vector<Ref<CarRaceControl>> carControllers;
  float raceTime = 0;         // seconds since the start signal
  double startTimestamp = 0;  // room clock, seconds
  RaceState state = RaceState::PRE_START;
  std::vector<Transform*> spawnPoints;
  ChaseCamera* cam = nullptr;
  DashboardInput* carInputs = nullptr;
  Ref<GameObject> car;

  static void Fields(auto& f) {
    f.Field("lapGUI", &CountdownRaceManager::lapGUI);
    f.Field("positionGUI", &CountdownRaceManager::positionGUI);
    f.Field("speedGUI", &CountdownRaceManager::speedGUI);
    f.Field("messagesGUI", &CountdownRaceManager::messagesGUI);
    f.Field("weaponImageGUI", &CountdownRaceManager::weaponImageGUI);
    f.Field("weaponTextGUI", &CountdownRaceManager::weaponTextGUI);
    f.Field("rewardedGUI", &CountdownRaceManager::rewardedGUI);
    f.Field("rewardAmount", &CountdownRaceManager::rewardAmount);
    f.Field("playersPanel", &CountdownRaceManager::playersPanel);
    f.Field("endRacePanel", &CountdownRaceManager::endRacePanel);
    f.Field("spawnPoints", &CountdownRaceManager::spawnPoints);
    f.Field("cam", &CountdownRaceManager::cam);
    f.Field("carInputs", &CountdownRaceManager::carInputs);
  }

  // Remote, from the master client.
  void StartCountdown(double timestamp);
  // The start signal.
  virtual void StartRace() = 0;

 protected:
  static constexpr double kCountdownSeconds = 4.0;
  static constexpr float kGoSeconds = 3.0f;  // the start message shows this long

  CountdownRaceManager();

  // After Arrive: the panels' rows, in child order.
  void CollectPanels();
  // The local player's car, made at its start slot and held for the start; nullptr when it
  // cannot be made.
  GameObject* CreateLocalRacer();
  // Before the start signal: on the master, the countdown once everyone has loaded, with
  // `waiting` shown until then; on every device, the digits, and the signal on time.
  void CountDownToStart(std::string_view waiting);
  // The start signal: the trackers race over `totalLaps` when the manager counts them.
  void StartRacing(std::optional<std::int32_t> totalLaps);
  // The local car has finished: the result panel opens and the manager is finished too.
  [[nodiscard]] CarRaceControl* FinishedLocalCar();

  [[nodiscard]] bool IsMaster() const;
  [[nodiscard]] double ServiceTime() const;

 private:
  void OnPlayerLeftRoom(const RoomPlayer& player) override;

  bool countdownSent_ = false;
};

}  // namespace chicane
