/*
 * Defines the achievement and leaderboard keys as shared strings, each with a text equal to its
 * constant's name. They are std::string objects, so they bind to the `const std::string&`
 * parameters of SocialBehaviour without building a temporary, and `inline` gives all including
 * files the same object. A count or distance in a name is only text: no threshold is stored here
 * for a caller to read.
 */
#pragma once
// The games service's identifiers of the achievements and leaderboards that the game
// reports, one constant each, for every folder that reports one.

#include <string>

namespace chicane::SocialIds {

inline const std::string leaderboard_race_count = "leaderboard_race_count";
inline const std::string leaderboard_win_count = "leaderboard_win_count";
inline const std::string leaderboard_total_mileage = "leaderboard_total_mileage";
inline const std::string achievement_first_win = "achievement_first_win";
inline const std::string achievement_win_5_times = "achievement_win_5_times";
inline const std::string achievement_complete_10_races = "achievement_complete_10_races";
inline const std::string achievement_complete_25_races = "achievement_complete_25_races";
inline const std::string achievement_complete_50_races = "achievement_complete_50_races";
inline const std::string achievement_complete_100_races = "achievement_complete_100_races";
inline const std::string achievement_drive_1_km = "achievement_drive_1_km";
inline const std::string achievement_drive_10_km = "achievement_drive_10_km";
inline const std::string achievement_drive_100_km = "achievement_drive_100_km";
inline const std::string achievement_explore_all_tracks = "achievement_explore_all_tracks";
inline const std::string achievement_open_all_cars = "achievement_open_all_cars";

}  // namespace chicane::SocialIds
