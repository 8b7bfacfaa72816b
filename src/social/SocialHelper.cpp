/*
 * Passes games-service operations on to whichever SocialBehaviour the runtime currently has as its
 * client. The constructor binds five of them to message names, so that a scene control can trigger
 * them without a typed call. Both routes end in the same methods, which ask client() for the
 * target and do nothing, or return empty text, when it gives null. No target is stored between
 * calls.
 */
#include "social/SocialHelper.h"

namespace chicane {

SocialHelper::SocialHelper() {
  Handle("ShowAchievements", [this](const Values&) { ShowAchievements(); });
  Handle("ShowLeaderboards", [this](const Values&) { ShowLeaderboards(); });
  // The board is the first message argument; a message without one passes on an empty string.
  Handle("ShowLeaderboard", [this](const Values& args) { ShowLeaderboard(ArgOr<std::string>(args, 0, {})); });
  Handle("SignOut", [this](const Values&) { SignOut(); });
  Handle("Connect", [this](const Values&) { Connect(); });
}

SocialBehaviour* SocialHelper::client() const {
  // Looked up afresh on each call, so a client that registers later is reached by the next
  // operation.
  SocialBehaviour* c = SocialBehaviour::Instance(runtime());
  // Only the client itself: a helper in the slot would forward to itself.
  return c == this ? nullptr : c;
}

void SocialHelper::Connect() {
  if (auto* c = client()) c->Connect();
}
void SocialHelper::ReportScore(const std::string& board, std::int64_t score) {
  if (auto* c = client()) c->ReportScore(board, score);
}
void SocialHelper::ReportScore(const std::string& board, float timeInSeconds) {
  if (auto* c = client()) c->ReportScore(board, timeInSeconds);
}
void SocialHelper::ReportProgress(const std::string& achievement, double progress) {
  if (auto* c = client()) c->ReportProgress(achievement, progress);
}
void SocialHelper::IncrementAchievement(const std::string& achievement, std::int32_t steps, std::int32_t max) {
  if (auto* c = client()) c->IncrementAchievement(achievement, steps, max);
}
void SocialHelper::UnlockAchievement(const std::string& achievement) {
  if (auto* c = client()) c->UnlockAchievement(achievement);
}
void SocialHelper::ShowLeaderboard(const std::string& board) {
  if (auto* c = client()) c->ShowLeaderboard(board);
}
void SocialHelper::ShowLeaderboards() {
  if (auto* c = client()) c->ShowLeaderboards();
}
void SocialHelper::ShowAchievements() {
  if (auto* c = client()) c->ShowAchievements();
}
void SocialHelper::SignOut() {
  if (auto* c = client()) c->SignOut();
}
void SocialHelper::LoadScores(const std::string& board, std::function<void(const std::vector<GamesScore>&)> callback) {
  // Without a client the callback is not run, so a caller cannot count on an answer.
  if (auto* c = client()) c->LoadScores(board, std::move(callback));
}
std::string SocialHelper::PlayerNickname() const {
  const auto* c = client();
  return c ? c->PlayerNickname() : std::string();
}
std::string SocialHelper::PlayerAvatarUrl() const {
  const auto* c = client();
  return c ? c->PlayerAvatarUrl() : std::string();
}

}  // namespace chicane
