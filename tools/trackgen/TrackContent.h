#pragma once
// The content of one track: the track template "TrackN" + index (ground, road, walls, the
// checkpoint ring, the start slots and the computer driver's route) and the race scene
// "RaceN" + index that places it beside the race's own objects.

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TrackShapes.h"

namespace chicane::trackgen {

// Throws std::runtime_error when the shape cannot be a track; writes one line about the track
// (length, checkpoints, expected lap time) to `report`.
[[nodiscard]] nlohmann::ordered_json TrackTemplate(const TrackShape& shape, std::ostream& report);
[[nodiscard]] nlohmann::ordered_json RaceScene(const TrackShape& shape);

// A scene of the track template `trackTemplate` run by `manager` (a component entry on the
// object "Race", which carries the race's interface), with the chase camera and dashboard.
[[nodiscard]] nlohmann::ordered_json TrackScene(const std::string& trackTemplate, const nlohmann::ordered_json& manager);
// The paths of the track's four start slots, as a manager's `spawnPoints`.
[[nodiscard]] nlohmann::ordered_json SpawnPoints();

// The four start slots "StartSlots/Slot1" … "Slot4", just past the start of the closed line,
// in two staggered rows.
[[nodiscard]] nlohmann::ordered_json StartSlots(const std::vector<Vector3>& line);
// The computer driver's route along the closed line.
[[nodiscard]] nlohmann::ordered_json Route(const std::vector<Vector3>& line);

}  // namespace chicane::trackgen
