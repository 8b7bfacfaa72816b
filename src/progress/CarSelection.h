#pragma once
// Which cars a player may race with, and the stored choice among them. A car is open when it
// is free from the start or has been bought ("Car" + index + "Open" not 0); the stored
// selection names an open car, and any other stored value falls back to the starter car.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace chicane {

class Preferences;

// The car models of the game: the race templates "Car0" to "Car3".
inline constexpr std::int32_t kCarModels = 4;
// Every player owns this car from the start; a refused selection falls back to it.
inline constexpr std::int32_t kStarterCar = 0;

// The car's stored purchase flag is not 0.
[[nodiscard]] bool IsCarBought(const Preferences& prefs, std::int32_t carIndex);
// Open outside the garage: the starter car, or a bought one.
[[nodiscard]] bool IsCarOpen(const Preferences& prefs, std::int32_t carIndex);

// The stored selection when it is one of `carCount` cars and `isOpen` accepts it; otherwise
// the starter car, which is then stored in its place.
[[nodiscard]] std::int32_t LoadCarSelection(Preferences& prefs, std::int32_t carCount,
                                            const std::function<bool(std::int32_t)>& isOpen);
// The same outside the garage, where the cars are the car models and open as IsCarOpen says:
// what the lobby publishes and the race sends the looks of.
[[nodiscard]] std::int32_t LoadCarSelection(Preferences& prefs);

}  // namespace chicane
