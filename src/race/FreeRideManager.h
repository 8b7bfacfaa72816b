#pragma once
// Runs a free ride: the players drive together in a scene without a race. Each device makes
// the local player's car at its start slot from the car template of the selected car,
// confirms loading and hands the car over at once, with no countdown and nobody waited for;
// a device that loads late simply starts late. The local car carries no progress tracker
// here (the other devices' copies keep theirs); its odometer counts the ride.
//
// Sound where a literal reading would not be: a car template or start slot outside its list
// is skipped with a log line, a departed player's panel rows are cleared, and the device
// goes back to the lobby "Menu" however it leaves the room.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FieldSchema.h"
#include "platform/Ref.h"
#include "race/RaceSceneManager.h"

namespace chicane {

class CarPanelGUI;
class CarRaceControl;
class ChaseCamera;
class DashboardInput;
class GameObject;
class Image;
class TextLabel;
class Transform;
class VehicleController;

class FreeRideManager : public RaceSceneManager {
 public:
  // The manager of the Device's current free-ride scene, or nullptr.
  [[nodiscard]] static FreeRideManager* Instance(Runtime& runtime);

  Transform* playersPanel = nullptr;
  std::vector<CarPanelGUI*> carPanelGUIs;  // never filled: a free ride ranks nobody
  VehicleController* localCar = nullptr;  // kept for scenes that set it; this manager never does
  std::vector<Ref<CarRaceControl>> carControllers;
  std::vector<Transform*> spawnPoints;
  std::vector<std::string> carTemplateNames;  // by car index
  ChaseCamera* cam = nullptr;
  DashboardInput* carInputs = nullptr;
  Ref<GameObject> car;
  // The HUD's weapon picture and ammunition of the local car, when the scene's cars are armed.
  Image* weaponImageGUI = nullptr;
  TextLabel* weaponTextGUI = nullptr;

  static void Fields(auto& f) {
    f.Field("playersPanel", &FreeRideManager::playersPanel);
    f.Field("weaponImageGUI", &FreeRideManager::weaponImageGUI);
    f.Field("weaponTextGUI", &FreeRideManager::weaponTextGUI);
    f.Field("spawnPoints", &FreeRideManager::spawnPoints);
    f.Field("carTemplateNames", &FreeRideManager::carTemplateNames);
    f.Field("cam", &FreeRideManager::cam);
    f.Field("carInputs", &FreeRideManager::carInputs);
  }

  // The start signal, given as soon as the local car is made.
  void StartRace();

 protected:
  void Start() override;

 private:
  void OnPlayerLeftRoom(const RoomPlayer& player) override;

  void CreateCars() override;
};

}  // namespace chicane
