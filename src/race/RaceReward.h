#pragma once
// The coins a finished race pays, by the number of cars in the race and the local car's
// place: 2500 for every car at or behind it. Only first place among two or more cars is a
// win; a lone car is "Single" and wins nothing.

#include <cstdint>
#include <optional>
#include <string>

namespace chicane {

struct RaceReward {
  std::string place;    // the word the result line shows
  std::int32_t amount;  // coins
  bool win;             // counts towards the win counter
};

// Nothing for more than four cars or a position outside 1..cars.
[[nodiscard]] std::optional<RaceReward> CalcReward(std::int32_t cars, std::int32_t position);

// The part of a place's `amount` that a race of `laps` laps earns on a track whose own race
// is `trackLaps` laps: in proportion to the distance, never more than the whole amount, so
// that short races cannot be farmed for full rewards. Rounded down.
[[nodiscard]] std::int32_t AmountForLaps(std::int32_t amount, std::int32_t laps, std::int32_t trackLaps);

// What a race without bots pays the car at `position` among `cars`: the amount of that place
// for one to three cars; any other case (four cars, a position outside) keeps the scene's
// `sceneAmount`.
[[nodiscard]] std::int32_t FreeRaceAmount(std::int32_t cars, std::int32_t position, std::int32_t sceneAmount);

}  // namespace chicane
