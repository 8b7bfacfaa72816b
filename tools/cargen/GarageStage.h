#pragma once
// What both garage scenes put around the car: the orbiting camera and the spot it circles,
// the workshop's floor and walls, a wind turbine outside the door, a flickering lamp over the
// bench, and the pulsing hint and drifting arrow of the interface.

#include <nlohmann/json.hpp>

namespace chicane::cargen {

using json = nlohmann::ordered_json;

// The scene objects, to place beside the garage's others.
[[nodiscard]] json GarageStage();
// A square concrete floor `side` metres wide whose top is its parent's ground, y = 0.
[[nodiscard]] json Floor(float side);
// The interface elements, to place under the garage's "Canvas".
[[nodiscard]] json GarageStageInterface();

}  // namespace chicane::cargen
