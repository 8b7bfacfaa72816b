#pragma once
// The garage scene "TunedGarage" of the component-tuned cars: the object tagged MAIN with the
// garage, its screen, the coin balance, the tuning controller and the part purchase; the
// screen's category cells, part cells with their lock marks, colour buttons and purchase
// dialogs; and every car of the kind in place, hidden until shown.

#include <vector>

#include <nlohmann/json.hpp>

#include "CarBodyShape.h"
#include "CarModels.h"

namespace chicane::cargen {

[[nodiscard]] nlohmann::ordered_json TunedGarageScene(const std::vector<CarModel>& cars,
                                                      const std::vector<CarBodyShape>& shapes);

}  // namespace chicane::cargen
