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

}  // namespace chicane::remote
