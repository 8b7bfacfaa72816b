#pragma once
// The games-service client: signs the player in, reports achievements and scores, opens the
// service's screens and holds the signed-in player's name and picture for the lobby and the
// name plates. It starts in the first market's build alone (the ads scheduler's `market`). It lives in the first scene that holds it and is kept across scene loads, so
// race scenes find it; a second one, arriving with a reloaded scene, removes itself. Every
// report is dropped while the player is not signed in, so the game runs the same without it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/FieldSchema.h"
#include "platform/Routine.h"
#include "platform/SocialBehaviour.h"
#include "platform/Texture.h"
#include "social/AuthResultEvent.h"

namespace chicane {

class SocialInstance : public SocialBehaviour {
 public:
  bool autoConnect = true;
  Texture Avatar;
  std::string AvatarUrl;
  std::string Nickname;
  AuthResultEvent onAuthResult;

  static void Fields(auto& f) { f.Field("autoConnect", &SocialInstance::autoConnect); }

  [[nodiscard]] static SocialInstance* Instance(Runtime& runtime);

  void Init();
  bool Initialize();
  Routine TryAvatar();

  void Connect() override;
  void ReportScore(const std::string& board, std::int64_t score) override;
  // Truncated towards zero; a value that is not finite, or beyond a 64-bit score, is dropped.
  void ReportScore(const std::string& board, float timeInSeconds) override;
  void ReportProgress(const std::string& achievement, double progress) override;
  void IncrementAchievement(const std::string& achievement, std::int32_t steps, std::int32_t max) override;
  void UnlockAchievement(const std::string& achievement) override;
  void ShowLeaderboard(const std::string& board) override;
  void ShowLeaderboards() override;
  void ShowAchievements() override;
  void SignOut() override;
  void LoadScores(const std::string& board, std::function<void(const std::vector<GamesScore>&)> callback) override;
  [[nodiscard]] std::string PlayerNickname() const override { return Nickname; }
  [[nodiscard]] std::string PlayerAvatarUrl() const override { return AvatarUrl; }
  // No sign-in is under way, and a signed-in player's picture and name have arrived.
  [[nodiscard]] bool Settled() const { return !signingIn_ && (!SignedIn() || !Avatar.empty()); }

 protected:
  void Start() override;

 private:
  [[nodiscard]] GamesService* service() const;
  [[nodiscard]] bool SignedIn() const;
  // Opens a screen now when signed in; otherwise once a sign-in it starts has succeeded.
  void ShowWhenSignedIn(std::function<void(GamesService&)> show);

  bool signingIn_ = false;
  std::vector<std::function<void(GamesService&)>> waitingScreens_;
};

}  // namespace chicane
