/*
 * Takes the first name that is not empty from plate, owner and object; an empty one counts as
 * missing, so the next source is tried.
 */
#include "combat/CarLabel.h"

#include "platform/GameObject.h"
#include "race/CarNamePlate.h"
#include "race/CarOwner.h"

namespace chicane {

std::string CarLabel(const GameObject& car) {
  if (const auto* plate = car.GetComponent<CarNamePlate>()) {
    if (std::string shown = plate->ShownName(); !shown.empty()) return shown;
  }
  if (const auto owner = CarOwner::Of(car); owner && !owner->nickname.empty()) return owner->nickname;
  return car.name;
}

}  // namespace chicane
