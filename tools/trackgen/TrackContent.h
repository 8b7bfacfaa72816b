#pragma once
// The content of one track: the track template "TrackN" + index (ground, road, walls, the
// checkpoint ring, the start slots and the computer driver's route) and the race scene
// "RaceN" + index that places it beside the race's own objects.

#include <ostream>

#include <nlohmann/json.hpp>

#include "TrackShapes.h"

namespace chicane::trackgen {

// Throws std::runtime_error when the shape cannot be a track; writes one line about the track
// (length, checkpoints, expected lap time) to `report`.
[[nodiscard]] nlohmann::ordered_json TrackTemplate(const TrackShape& shape, std::ostream& report);
[[nodiscard]] nlohmann::ordered_json RaceScene(const TrackShape& shape);

}  // namespace chicane::trackgen
