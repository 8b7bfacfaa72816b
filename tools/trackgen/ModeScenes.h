#pragma once
// The scenes of the other ways to ride, after the race tracks in the lobby's list: a race on
// checkpoints without bots over a race track, and a ride of the component-tuned cars in the
// arena.

#include <nlohmann/json.hpp>

namespace chicane::trackgen {

inline constexpr int kFreeRaceIndex = 5;
inline constexpr int kFreeRaceTrack = 3;  // the short technical track
inline constexpr int kTunedRideIndex = 6;

[[nodiscard]] nlohmann::ordered_json FreeRaceScene();
[[nodiscard]] nlohmann::ordered_json TunedRideScene();

}  // namespace chicane::trackgen
