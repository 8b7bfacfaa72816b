#pragma once
// The keys of the preferences store, spelled here once: what the game keeps across runs and
// where. A per-car key is a fixed word followed by the car index in decimal; stored files
// depend on every one of these texts, so none may change. A component that stores something
// new adds its key here.

#include <cstdint>
#include <string>
#include <string_view>

namespace chicane::keys {

inline constexpr std::string_view Money = "money";                        // integer: coin balance
inline constexpr std::string_view SelectedCarIndex = "SelectedCarIndex";  // integer: selected car
inline constexpr std::string_view PlayerName = "PlayerName";              // text: nickname
inline constexpr std::string_view VersionCode = "VersionCode";            // integer: last build run
inline constexpr std::string_view Shadows = "Shadows";                    // integer: 1 = shadows on
inline constexpr std::string_view ControlType = "ControlType";            // integer: control scheme 0..2
// Integer: 1 once the showroom of gift day 1 has paid its coins, which it does once a profile.
inline constexpr std::string_view ShowroomCoinsPaid = "ShowroomCoinsPaid";

// Enciphered progress values (text).
inline constexpr std::string_view Day = "Day";
inline constexpr std::string_view LastPlayTime = "LastPlayTime";
inline constexpr std::string_view Status = "Status";
inline constexpr std::string_view Mileage = "Mileage";
inline constexpr std::string_view Win = "Win";
inline constexpr std::string_view Race = "Race";

// Text: the installed-parts string of a car.
[[nodiscard]] inline std::string InstalledParts(std::int32_t car) {
  return "InstalledParts" + std::to_string(car);
}
// Text: the enciphered tuning-bonus string of a car.
[[nodiscard]] inline std::string InstalledParts2(std::int32_t car) {
  return "InstalledParts2" + std::to_string(car);
}
// Integers: the body and rim colour indexes of a car.
[[nodiscard]] inline std::string CarColor(std::int32_t car) { return "CarColor" + std::to_string(car); }
[[nodiscard]] inline std::string RimColor(std::int32_t car) { return "RimColor" + std::to_string(car); }
// Text: one unlock digit per variant of a car's tuning category.
[[nodiscard]] inline std::string LockedParts(std::int32_t car, std::int32_t category) {
  return "LockedParts" + std::to_string(car) + std::to_string(category);
}
// Integer: the car was bought.
[[nodiscard]] inline std::string CarOpen(std::int32_t car) { return "Car" + std::to_string(car) + "Open"; }

// The race scene of a track, as the lobby loads it.
inline constexpr std::string_view kRaceScenePrefix = "RaceN";
[[nodiscard]] inline std::string RaceScene(std::int32_t track) {
  return std::string(kRaceScenePrefix) + std::to_string(track);
}
// Integer: 1 once the scene was started.
[[nodiscard]] inline std::string Explored(std::string_view sceneName) { return std::string(sceneName) + "Explored"; }
// Text: the token a games service issued to this profile; `service` is "local" for the one
// inside the program, else its HOST:PORT.
[[nodiscard]] inline std::string GamesToken(std::string_view service) {
  return "GamesToken " + std::string(service);
}

}  // namespace chicane::keys
