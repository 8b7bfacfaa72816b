#pragma once
// The achievements and leaderboards the service defines, written into its store each time it
// opens, so that a service of a newer build knows the newer ones.

#include <cstdint>
#include <span>
#include <string_view>

namespace chicane::games {

struct AchievementDefinition {
  std::string_view id;
  std::string_view name;
  std::int32_t totalSteps;  // 1 for an achievement that is only unlocked
  bool incremental;
};

struct LeaderboardDefinition {
  std::string_view id;
  std::string_view name;
};

[[nodiscard]] std::span<const AchievementDefinition> AchievementCatalogue();
[[nodiscard]] std::span<const LeaderboardDefinition> LeaderboardCatalogue();

}  // namespace chicane::games
