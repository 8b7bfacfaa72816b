#pragma once
// The free-ride arena: a walled square of flat ground with a block in the middle, tagged
// "World" so that shots stop at them, four start places and a route round the block for the
// computer driver, and spawn points for pickups on the route. Its template is "TrackN" +
// index like a track's, and its scene "RaceN" + index is run by the free-ride manager, so the
// lobby lists it after the race tracks.

#include <ostream>

#include <nlohmann/json.hpp>

namespace chicane::trackgen {

inline constexpr int kArenaIndex = 4;

// Writes one line about the arena (size, route length) to `report`.
[[nodiscard]] nlohmann::ordered_json ArenaTemplate(std::ostream& report);
[[nodiscard]] nlohmann::ordered_json ArenaScene();

}  // namespace chicane::trackgen
