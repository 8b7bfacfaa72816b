#pragma once
// Runs one race in a race scene, on every device of the room: creates the local car at its
// start slot (and, on the master client, bots on the free slots), counts the devices that
// have loaded, starts a countdown on the room's shared clock, releases every car at the
// start signal, ranks the cars every frame, and pays the reward when the local car is done.
//
// Two rules keep every device's race consistent where messages can be lost to a departure
// or arrive in either order:
//  - the master starts the countdown once every player still in the room has confirmed
//    loading, so a player leaving during loading does not leave the race unstarted;
//  - the reward and the result line wait for the master's final time and position of the
//    local car, so two devices never both pay "First" for a close finish;
//  - the room may race fewer laps than the track's own count: the reward is paid in
//    proportion, so that a one-lap race does not pay what three laps do.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ChaseCamera.h"
#include "platform/Component.h"
#include "platform/DashboardInput.h"
#include "platform/FieldSchema.h"
#include "race/RaceLapSource.h"
#include "race/CountdownRaceManager.h"

namespace chicane {

class GameObject;
class TextLabel;
class VehicleController;

class RaceManager : public CountdownRaceManager, public RaceLapSource {
 public:
  // The manager of the Device's current race scene, or nullptr.
  [[nodiscard]] static RaceManager* Instance(Runtime& runtime);

  std::int32_t totalLaps = 2;
  std::string place;
  TextLabel* winnerGUI = nullptr;
  std::vector<Ref<VehicleController>> carBots;

  static void Fields(auto& f) {
    CountdownRaceManager::Fields(f);
    f.Field("totalLaps", &RaceManager::totalLaps);
    f.Field("winnerGUI", &RaceManager::winnerGUI);
  }

  [[nodiscard]] std::int32_t TotalLaps() const override { return totalLaps; }

  // Every car of the ranking carries the master's final time and place.
  [[nodiscard]] bool AllResultsIn() const;

  void StartRace() override;
  void SocialInstanceRaces();
  void SocialInstanceWins();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OnMasterClientSwitched(const RoomPlayer& newMaster) override;

  // The room's lap count, when its master published one.
  void TakeRoomLaps();
  // This device became the master: the bots it now owns go on driving from here.
  void TakeOverBots();
  void AddBotDriver(GameObject& bot);

  void CreateCars() override;
  void CreateLocalCar();
  void CreateBot(std::int32_t pos);
  void RewardPlayer();
  // A second after the result, so that the player sees it before an advert covers it.
  Routine EndOfRaceAdvert();

  std::int32_t trackLaps_ = 2;  // the scene's own count, before the room's replaces it
};

}  // namespace chicane
