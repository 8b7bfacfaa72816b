/*
 * Start removes a duplicate, leaves the component idle, or lets Init register it as the runtime's
 * client and sign in. The sign-in result comes back through one callback, which clears signingIn_,
 * raises onAuthResult, opens the screens queued in waitingScreens_ and starts TryAvatar to copy
 * the player's details. Reports and screens test SignedIn first, which also proves that service()
 * is not null. Service callbacks that use this object hold a Ref to it and stop when it is gone.
 */
#include "social/SocialInstance.h"

#include <cmath>
#include <sstream>

#include "ads/AdsManager.h"
#include "ads/Market.h"
#include "platform/GameObject.h"
#include "platform/PreferenceKeys.h"

namespace chicane {

namespace {
constexpr std::int32_t kLoadedScores = 25;

std::string Result(bool ok) { return ok ? "true" : "false"; }

// A number as the log lines show it: to 15 significant digits, without trailing zeros.
std::string Number(double value) {
  std::ostringstream text;
  // 100.0 becomes "100" and 33.5 stays "33.5", where std::to_string would pad both to six
  // decimals.
  text.precision(15);
  text << value;
  return text.str();
}
}  // namespace

SocialInstance* SocialInstance::Instance(Runtime& runtime) {
  // Also null when the registered client is of another type, such as a SocialHelper.
  return dynamic_cast<SocialInstance*>(SocialBehaviour::Instance(runtime));
}

void SocialInstance::Start() {
  if (SocialBehaviour* alive = SocialBehaviour::Instance(runtime()); alive && alive != this) {
    runtime().scene().Destroy(gameObject());
    return;
  }
  // Only the first market's build has the games service; in any other the client stays inert.
  const AdsManager* ads = AdsManager::Instance(runtime());
  if (ads && ads->market == Market::GooglePlay) Init();
}

void SocialInstance::Init() {
  // Registered before Connect, because a sign-in can finish within that call and raise
  // onAuthResult while Init is still running.
  runtime().singletons().Set<SocialBehaviour>(this);
  runtime().scene().KeepAcrossLoads(gameObject());
  if (autoConnect) Connect();
}

bool SocialInstance::Initialize() {
  if (autoConnect) Connect();
  // Tells the caller whether a sign-in was asked for, not whether it succeeded.
  return autoConnect;
}

GamesService* SocialInstance::service() const { return runtime().services().Find<GamesService>(); }

bool SocialInstance::SignedIn() const {
  const GamesService* s = service();
  return s && s->IsSignedIn();
}

void SocialInstance::Connect() {
  GamesService* s = service();
  // A call during a running sign-in simply shares its outcome; screens queued meanwhile open when
  // it ends.
  if (signingIn_) return;
  const auto finished = [this, self = Ref<SocialInstance>(this)](bool ok) {
    // Tested before any member is touched, since the answer may arrive after this component is
    // destroyed.
    if (!self) return;
    // Cleared before the event is raised, so that a subscriber calling Connect again is not turned
    // away.
    signingIn_ = false;
    runtime().log().Write("Games service sign-in: " + Result(ok));
    if (onAuthResult.HasSubscribers()) onAuthResult.Raise(ok);
    std::vector<std::function<void(GamesService&)>> screens;
    // Emptied before any screen opens; after a failed sign-in the queued screens vanish with the
    // local list.
    screens.swap(waitingScreens_);
    if (ok) {
      for (auto& show : screens) show(*service());
    }
    StartRoutine(TryAvatar());
  };
  if (!s) {
    // Without a service the attempt fails at once, inside this call, and signingIn_ is never set.
    finished(false);
    return;
  }
  // Set before SignIn: if the answer came during the call, setting it afterwards would leave it
  // true and block later sign-ins.
  signingIn_ = true;
  s->SignIn(runtime().prefs().GetString(keys::PlayerName, "Player"), finished);
}

Routine SocialInstance::TryAvatar() {
  GamesService* s = service();
  if (!s || s->LocalUser().userName.empty()) co_return;
  // Looks once a frame until the picture is there. The three fields are then filled with no wait
  // between them, so Settled needs to test only Avatar to know that the name has come too.
  for (;;) {
    const GamesUser& user = s->LocalUser();
    if (!user.avatar.empty()) {
      AvatarUrl = user.avatarUrl;
      Avatar = user.avatar;
      Nickname = user.displayName;
      co_return;
    }
    co_await WaitFrame{};
  }
}

void SocialInstance::ReportScore(const std::string& board, std::int64_t score) {
  if (!SignedIn()) return;
  service()->ReportScore(score, board, [this, self = Ref<SocialInstance>(this), board, score](bool ok) {
    if (!self) return;
    runtime().log().Write("Report score " + std::to_string(score) + " of leaderboard " + board + " - result:" + Result(ok));
  });
}

void SocialInstance::ReportScore(const std::string& board, float timeInSeconds) {
  // 2^63 is the first float beyond a 64-bit score.
  constexpr float kBeyond = 9223372036854775808.0f;
  // Checked before the cast, because converting a float outside the 64-bit range is undefined.
  // 83.7 is reported as 83 and -1.5 as -1.
  if (!std::isfinite(timeInSeconds) || std::fabs(timeInSeconds) >= kBeyond) return;
  ReportScore(board, static_cast<std::int64_t>(timeInSeconds));
}

void SocialInstance::ReportProgress(const std::string& achievement, double progress) {
  if (!SignedIn()) return;
  service()->ReportProgress(achievement, progress, [this, self = Ref<SocialInstance>(this), achievement, progress](bool ok) {
    if (!self) return;
    runtime().log().Write(
        "Report progress " + Number(progress) + " of achievement " + achievement + " - result:" + Result(ok));
  });
}

// The maximum is not used; only the steps go to the service.
void SocialInstance::IncrementAchievement(const std::string& achievement, std::int32_t steps, std::int32_t) {
  if (!SignedIn()) return;
  service()->IncrementAchievement(achievement, steps, [this, self = Ref<SocialInstance>(this), achievement, steps](bool ok) {
    if (!self) return;
    runtime().log().Write(
        "Increment achievement " + achievement + " on " + std::to_string(steps) + " step(s) - result:" + Result(ok));
  });
}

void SocialInstance::UnlockAchievement(const std::string& achievement) {
  if (!SignedIn()) return;
  // An unlock is sent as a progress report of 100.0.
  service()->ReportProgress(achievement, 100.0, [this, self = Ref<SocialInstance>(this), achievement](bool ok) {
    if (!self) return;
    runtime().log().Write("Unlock achievement " + achievement + " - result: " + Result(ok));
  });
}

void SocialInstance::ShowWhenSignedIn(std::function<void(GamesService&)> show) {
  if (SignedIn()) {
    show(*service());
    return;
  }
  // Shown once the sign-in has succeeded, never on a player who is not signed in; dropped
  // when it fails.
  waitingScreens_.push_back(std::move(show));
  // The screen is queued first because Initialize may finish the sign-in before it returns; queued
  // afterwards, it would miss that result. With autoConnect off no sign-in follows, so the queue
  // is emptied.
  if (!Initialize()) waitingScreens_.clear();
}

void SocialInstance::ShowAchievements() {
  ShowWhenSignedIn([](GamesService& s) { s.ShowAchievementsUI(); });
}

void SocialInstance::ShowLeaderboards() {
  ShowWhenSignedIn([](GamesService& s) { s.ShowLeaderboardsUI(); });
}

void SocialInstance::ShowLeaderboard(const std::string& board) {
  // Unlike the two screens above, this one is not queued: signed out, the request is dropped.
  if (SignedIn()) service()->ShowLeaderboardUI(board);
}

void SocialInstance::SignOut() {
  if (SignedIn()) service()->SignOut();
}

void SocialInstance::LoadScores(const std::string& board, std::function<void(const std::vector<GamesScore>&)> callback) {
  if (!SignedIn()) return;
  // The success flag is ignored, so the callback receives whatever list came with the answer. It
  // does not use this object and may run after it is gone.
  service()->LoadScores(board, kLoadedScores, [callback = std::move(callback)](bool, std::vector<GamesScore> scores) {
    if (callback) callback(scores);
  });
}

}  // namespace chicane
