#pragma once
// The games-service client's operations, as overridable operations in their fixed order. The
// client itself, SocialInstance, belongs to the social services, which build on the race, the
// lobby and the garage that report to it; those reach the client through this base, in the
// Device's `Instance` slot, and never include the social folder.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GamesService.h"
#include "platform/Runtime.h"

namespace chicane {

class SocialBehaviour : public Component {
 public:
  virtual void Connect() = 0;
  virtual void ReportScore(const std::string& board, std::int64_t score) = 0;
  virtual void ReportScore(const std::string& board, float timeInSeconds) = 0;
  virtual void ReportProgress(const std::string& achievement, double progress) = 0;
  virtual void IncrementAchievement(const std::string& achievement, std::int32_t steps, std::int32_t max) = 0;
  virtual void UnlockAchievement(const std::string& achievement) = 0;
  virtual void ShowLeaderboard(const std::string& board) = 0;
  virtual void ShowLeaderboards() = 0;
  virtual void ShowAchievements() = 0;
  virtual void SignOut() = 0;
  virtual void LoadScores(const std::string& board, std::function<void(const std::vector<GamesScore>&)> callback) = 0;

  // The signed-in player's display name and picture address; empty until they have arrived.
  [[nodiscard]] virtual std::string PlayerNickname() const = 0;
  [[nodiscard]] virtual std::string PlayerAvatarUrl() const = 0;

  // The client in use on this Device, or null: every caller tests it before use.
  [[nodiscard]] static SocialBehaviour* Instance(Runtime& runtime) {
    return runtime.singletons().Get<SocialBehaviour>();
  }
};

}  // namespace chicane
