#include "race/CarPanelGUI.h"

#include <cmath>
#include <cstdio>

#include "platform/NetworkView.h"
#include "race/CarOwner.h"

namespace chicane {

void CarPanelGUI::SetCar(CarRaceControl* newCar, bool localCar) {
  local = localCar;
  if (playerMessage) playerMessage->color = localCar ? kLocalColor : kOtherColor;
  car = newCar;
  if (!newCar) return;
  shownPosition_ = newCar->currentPosition;
  // The race manager hands every row its car again every frame; a car's parts stay the ones
  // found when it came.
  if (partsOf_.get() == newCar) return;
  partsOf_ = newCar;
  carGUI = newCar->GetComponent<CarGUI>();
  avatar = newCar->GetComponent<CarNamePlate>();
  carView_ = newCar->gameObject().GetComponentInParent<NetworkView>();
}

std::string CarPanelGUI::FormatTime(float time) {
  // Single precision throughout, as the times are kept; printed from the floats themselves so
  // that no value, however large, is narrowed into an integer.
  const float minutes = std::floor(time / 60.0f);
  const float seconds = std::floor(std::fmod(time, 60.0f));
  const float milliseconds = std::floor(std::fmod(time * 1000.0f, 1000.0f));
  char text[96];
  std::snprintf(text, sizeof text, "%02.0f:%02.0f:%03.0f", minutes, seconds, milliseconds);
  return text;
}

void CarPanelGUI::Update() {
  if (!playerIcon || !playerMessage) return;
  if (playerFinished) {
    if (!tmpPlayerIcon.empty() && !tmpPlayerMessage.empty()) {
      playerIcon->sprite = tmpPlayerIcon;
      playerMessage->text = tmpPlayerMessage;
      playerMessage->SetEnabled(true);
    }
    return;
  }
  CarRaceControl* shown = car.get();
  if (!shown) {
    playerIcon->sprite = noCar;
    playerMessage->SetEnabled(false);
    return;
  }
  playerMessage->SetEnabled(true);
  if (CarGUI* gui = carGUI.get()) playerIcon->sprite = gui->GetIcon();

  // A bot is named by its plate; so is a player who has left the room, whose plate still
  // carries the nickname it had: a finished car keeps its row, named and timed, after its
  // driver has gone.
  const RoomPlayer* owner = CarOwner::Of(runtime(), carView_.get(), shown->bot);
  std::string name;
  if (owner && !shown->bot) {
    name = owner->nickname;
  } else if (const CarNamePlate* plate = avatar.get()) {
    name = plate->ShownName();
  }
  // A departed driver whose plate never got a name keeps the row's last text.
  if (!owner && name.empty()) return;
  if (showTime) name += " - " + FormatTime(shown->raceTime);
  playerMessage->text = name;

  // Frozen only on the master's time and place: a car that finished on this device's view
  // still waits for them, and its row must not keep the local time.
  if (shown->HasMasterResult() && shown->currentPosition == shownPosition_) {
    playerFinished = true;  // empty -> showing -> frozen, for the rest of the scene
    tmpPlayerIcon = playerIcon->sprite;
    tmpPlayerMessage = playerMessage->text;
  }
}

}  // namespace chicane
