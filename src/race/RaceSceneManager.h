#pragma once
// What the managers of race and free-ride scenes do alike as members of the room: they count
// the devices that confirm loading, by player as well as by call, so that a manager that waits
// for everyone is not held back by a player who left during loading; they leave for the
// lobby by the scene's button, after an end-of-race advert; and they go back to the lobby
// "Menu" however the device leaves the room. Each manager registers itself under its own
// type, so a scene's code finds the one it expects.

#include <cstdint>

#include "platform/RoomComponent.h"
#include "race/LoadConfirmations.h"

namespace chicane {

class RaceSceneManager : public RoomComponent {
 public:
  std::int32_t loadedPlayers = 0;

  // Remote: a device has made its car.
  void ConfirmLoad();
  // Bound to the scene's leave button.
  void ResetToMenu();

 protected:
  RaceSceneManager();

  // Hears the room, makes this device's cars and tells every device so. Run from Start,
  // once the manager is registered, so that the new cars find it.
  void Arrive();
  virtual void CreateCars() = 0;

  // Every player still in the room has confirmed loading.
  [[nodiscard]] bool EveryoneLoaded() const;

 private:
  void OnLeftRoom() override;

  LoadConfirmations confirmed_;
};

}  // namespace chicane
