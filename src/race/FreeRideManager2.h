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

#include <vector>

#include "race/CountdownRaceManager.h"

namespace chicane {

class CarPanelGUI;

class FreeRideManager2 : public CountdownRaceManager {
 public:
  // The manager of the Device's current scene, or nullptr.
  [[nodiscard]] static FreeRideManager2* Instance(Runtime& runtime);

  void StartRace() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void CreateCars() override;
  void UpdatePlayerPanel(const std::vector<CarPanelGUI*>& panels);
  void RewardPlayer();
};

}  // namespace chicane
