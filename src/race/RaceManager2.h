#pragma once
// The reduced manager of a ride of component-tuned cars: each device makes the local
// player's car from the car template of the selected car at its start slot, sends its look
// through the car's CarGUI2 (to every device, this one included) and its tuning bonus through
// its CarGUI (to the others), and confirms loading. Nobody counts down, waits, ranks or pays:
// the car drives from its first frame.
//
// Sound where a literal reading would not be: a car template or start slot outside its list
// is skipped with a log line, a departed player's car leaves the road, and the device goes
// back to the lobby "Menu" however it leaves the room.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FieldSchema.h"
#include "platform/Ref.h"
#include "race/RaceSceneManager.h"

namespace chicane {

class CarRaceControl;
class CarRaceControl2;
class Transform;

class RaceManager2 : public RaceSceneManager {
 public:
  // The manager of the Device's current scene, or nullptr.
  [[nodiscard]] static RaceManager2* Instance(Runtime& runtime);

  Ref<CarRaceControl2> localCar;
  std::vector<Ref<CarRaceControl>> carControllers;  // never filled: nothing is ranked
  std::vector<Transform*> spawnPoints;
  std::vector<std::string> carTemplateNames;  // by car index

  static void Fields(auto& f) {
    f.Field("spawnPoints", &RaceManager2::spawnPoints);
    f.Field("carTemplateNames", &RaceManager2::carTemplateNames);
  }

  // The start signal: given at once, and nothing to release.
  void StartRace();

 protected:
  void Start() override;

 private:
  void OnPlayerLeftRoom(const RoomPlayer& player) override;

  void CreateCars() override;
};

}  // namespace chicane
