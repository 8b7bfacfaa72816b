/*
 * Works out the coins for a place and adjusts them for shortened races or races without bots.
 */
#include "race/RaceReward.h"

#include <array>

namespace chicane {

std::optional<RaceReward> CalcReward(std::int32_t cars, std::int32_t position) {
  if (cars < 1 || cars > 4 || position < 1 || position > cars) return std::nullopt;
  static constexpr std::array<const char*, 4> kPlaces = {"First", "Second", "Third", "Last"};
  const bool alone = cars == 1;
  // Second of four gets 2500 * (4 - 2 + 1) = 7500. The last of three is still "Third".
  return RaceReward{alone ? "Single" : kPlaces[static_cast<std::size_t>(position - 1)],
                    2500 * (cars - position + 1), !alone && position == 1};
}

std::int32_t AmountForLaps(std::int32_t amount, std::int32_t laps, std::int32_t trackLaps) {
  if (trackLaps <= 0 || laps >= trackLaps) return amount;
  if (laps <= 0) return 0;
  // The product is formed in 64 bits and divided last: 2500 for 2 of 3 laps gives 1666.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(amount) * laps / trackLaps);
}

std::int32_t FreeRaceAmount(std::int32_t cars, std::int32_t position, std::int32_t sceneAmount) {
  if (cars > 3) return sceneAmount;
  const auto reward = CalcReward(cars, position);
  return reward ? reward->amount : sceneAmount;
}

}  // namespace chicane
