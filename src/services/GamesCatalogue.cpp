/*
 * Holds the fixed tables of achievements and leaderboards and hands them out as read-only views.
 * Nothing is copied: both functions return spans over arrays that live as long as the program.
 */
#include "services/GamesCatalogue.h"

#include <array>

#include "platform/SocialIds.h"

namespace chicane::games {

namespace {

using namespace SocialIds;

// The last two fields agree in each row: an incremental achievement has more than one step, the
// others exactly 1. The distances therefore count as a single unlock, so "Drive 100 km" has a
// total of 1, not 100.
const std::array kAchievements{
    AchievementDefinition{achievement_first_win, "First win", 1, false},
    AchievementDefinition{achievement_win_5_times, "Win 5 times", 5, true},
    AchievementDefinition{achievement_complete_10_races, "Complete 10 races", 10, true},
    AchievementDefinition{achievement_complete_25_races, "Complete 25 races", 25, true},
    AchievementDefinition{achievement_complete_50_races, "Complete 50 races", 50, true},
    AchievementDefinition{achievement_complete_100_races, "Complete 100 races", 100, true},
    AchievementDefinition{achievement_drive_1_km, "Drive 1 km", 1, false},
    AchievementDefinition{achievement_drive_10_km, "Drive 10 km", 1, false},
    AchievementDefinition{achievement_drive_100_km, "Drive 100 km", 1, false},
    AchievementDefinition{achievement_explore_all_tracks, "Explore all tracks", 1, false},
    AchievementDefinition{achievement_open_all_cars, "Open all cars", 1, false},
};

const std::array kLeaderboards{
    LeaderboardDefinition{leaderboard_race_count, "Races"},
    LeaderboardDefinition{leaderboard_win_count, "Wins"},
    LeaderboardDefinition{leaderboard_total_mileage, "Total mileage"},
};

}  // namespace

std::span<const AchievementDefinition> AchievementCatalogue() { return kAchievements; }
std::span<const LeaderboardDefinition> LeaderboardCatalogue() { return kLeaderboards; }

}  // namespace chicane::games
