#pragma once
// A client that scene controls can be bound to: each operation goes, with its arguments, to
// the games-service client in use, and does nothing when there is none.

#include "platform/FieldSchema.h"
#include "platform/SocialBehaviour.h"

namespace chicane {

class SocialHelper : public SocialBehaviour {
 public:
  static void Fields(auto&) {}

  SocialHelper();

  void Connect() override;
  void ReportScore(const std::string& board, std::int64_t score) override;
  void ReportScore(const std::string& board, float timeInSeconds) override;
  void ReportProgress(const std::string& achievement, double progress) override;
  void IncrementAchievement(const std::string& achievement, std::int32_t steps, std::int32_t max) override;
  void UnlockAchievement(const std::string& achievement) override;
  void ShowLeaderboard(const std::string& board) override;
  void ShowLeaderboards() override;
  void ShowAchievements() override;
  void SignOut() override;
  void LoadScores(const std::string& board, std::function<void(const std::vector<GamesScore>&)> callback) override;
  [[nodiscard]] std::string PlayerNickname() const override;
  [[nodiscard]] std::string PlayerAvatarUrl() const override;

 private:
  [[nodiscard]] SocialBehaviour* client() const;
};

}  // namespace chicane
