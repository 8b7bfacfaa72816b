#pragma once
// Runs a race on checkpoints without bots: the players' cars alone, a countdown on the room's
// shared clock once every player still in the room has confirmed loading, the ranking and the
// panels as in a race, and coins by place (up to three cars) when the local car is done. No
// result line, no race or win counter, no games-service report, no odometer.
//
// Shared with the race manager, and sound where a literal reading would not be: the places
// the master fixed stay, the reward waits for the master's final place of the local car, a
// start slot outside its list is skipped with a log line, the local car sends its whole look
// (rim colour included, so the others see the car the player chose), a departed player's panel
// rows are cleared, and the device goes back to the lobby "Menu" however it leaves the room.

#include <cstdint>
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

class FreeRideManager2 : public RaceSceneManager {
 public:
  FreeRideManager2();

  // The manager of the Device's current scene, or nullptr.
  [[nodiscard]] static FreeRideManager2* Instance(Runtime& runtime);

  TextLabel* lapGUI = nullptr;
  TextLabel* positionGUI = nullptr;
  TextLabel* speedGUI = nullptr;
  TextLabel* messagesGUI = nullptr;
  Image* weaponImageGUI = nullptr;
  TextLabel* weaponTextGUI = nullptr;
  TextLabel* rewardedGUI = nullptr;
  std::int32_t rewardAmount = 0;  // the scene's, until a place among up to three cars sets it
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
    f.Field("lapGUI", &FreeRideManager2::lapGUI);
    f.Field("positionGUI", &FreeRideManager2::positionGUI);
    f.Field("speedGUI", &FreeRideManager2::speedGUI);
    f.Field("messagesGUI", &FreeRideManager2::messagesGUI);
    f.Field("weaponImageGUI", &FreeRideManager2::weaponImageGUI);
    f.Field("weaponTextGUI", &FreeRideManager2::weaponTextGUI);
    f.Field("rewardedGUI", &FreeRideManager2::rewardedGUI);
    f.Field("rewardAmount", &FreeRideManager2::rewardAmount);
    f.Field("playersPanel", &FreeRideManager2::playersPanel);
    f.Field("endRacePanel", &FreeRideManager2::endRacePanel);
    f.Field("spawnPoints", &FreeRideManager2::spawnPoints);
    f.Field("cam", &FreeRideManager2::cam);
    f.Field("carInputs", &FreeRideManager2::carInputs);
  }

  // Remote, from the master client.
  void StartCountdown(double timestamp);
  // The start signal.
  void StartRace();

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnPlayerLeftRoom(const RoomPlayer& player) override;

  void CreateCars() override;
  void CheckCountdown();
  void FillPanels(const std::vector<CarPanelGUI*>& panels);
  void RewardPlayer();

  bool countdownSent_ = false;
};

}  // namespace chicane
