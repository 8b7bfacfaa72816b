#pragma once
// The names of the game's remote calls, spelled here once. A sender and its receivers on the
// other devices meet only through these texts, and a receiver runs nothing it has not
// declared under one of them (Component::HandleRemote).

#include <string_view>

namespace chicane::remote {

// The lobby's scene object.
inline constexpr std::string_view UpdateTrack = "UpdateTrack";
inline constexpr std::string_view LoadRace = "LoadRace";
// The race manager's scene object.
inline constexpr std::string_view ConfirmLoad = "ConfirmLoad";
inline constexpr std::string_view StartCountdown = "StartCountdown";
// A car: its result, its look and its name plate.
inline constexpr std::string_view CorrectedTimeAndPosition = "CorrectedTimeAndPosition";
inline constexpr std::string_view ReceiveColor = "ReceiveColor";
inline constexpr std::string_view ReceiveColorRims = "ReceiveColorRims";
inline constexpr std::string_view ReceiveTuning = "ReceiveTuning";
inline constexpr std::string_view ReceiveTuningBonus = "ReceiveTuningBonus";
inline constexpr std::string_view NetInitAvatar = "NetInitAvatar";
// A projectile or a pickup: its end on the other devices.
inline constexpr std::string_view Finish = "Finish";
// A pickup: its collection, told to the master client and to the other players.
inline constexpr std::string_view ResetSpawn = "ResetSpawn";
inline constexpr std::string_view PreHitOnEnemies = "PreHitOnEnemies";
// A pickup spawn point.
inline constexpr std::string_view Reset = "Reset";

}  // namespace chicane::remote
