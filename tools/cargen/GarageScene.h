#pragma once
// The garage scene "Garage": the object tagged MAIN with the garage, its screen, the coin
// balance and the tuning screen; the garage copy of every car, hidden until shown; and the
// screen's controls, each button bound to its operation. Part buttons come one per variant
// index, as many as the model with the most variants has; dialogs close by their own buttons.
// The daily gift's notice and the showroom of the day's bonus parts, with the two faders
// between the garage and the showroom views.

#include <vector>

#include <nlohmann/json.hpp>

#include "CarModels.h"

namespace chicane::cargen {

[[nodiscard]] nlohmann::ordered_json GarageScene(const std::vector<CarModel>& cars);

}  // namespace chicane::cargen
