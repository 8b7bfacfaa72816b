#pragma once
// A games-service client for component tests: signed in as `name`, it keeps what the game
// asks of it (the achievements unlocked, the screens and sign-outs asked for) and reports
// nowhere. The test puts it in the Device's client slot.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/SocialBehaviour.h"

namespace chicane::test {

class RecordingSocialClient final : public SocialBehaviour {
 public:
  std::string name;  // the signed-in player's display name; empty: none has arrived
  std::vector<std::string> unlocked;
  int signOuts = 0, achievementScreens = 0, leaderboardScreens = 0;

  void UnlockAchievement(const std::string& achievement) override { unlocked.push_back(achievement); }
  void ShowLeaderboards() override { ++leaderboardScreens; }
  void ShowAchievements() override { ++achievementScreens; }
  void SignOut() override { ++signOuts; }
  [[nodiscard]] std::string PlayerNickname() const override { return name; }

  void Connect() override {}
  void ReportScore(const std::string&, std::int64_t) override {}
  void ReportScore(const std::string&, float) override {}
  void ReportProgress(const std::string&, double) override {}
  void IncrementAchievement(const std::string&, std::int32_t, std::int32_t) override {}
  void ShowLeaderboard(const std::string&) override {}
  void LoadScores(const std::string&, std::function<void(const std::vector<GamesScore>&)>) override {}
  [[nodiscard]] std::string PlayerAvatarUrl() const override { return {}; }
};

}  // namespace chicane::test
