// `chicane games`: the games service's screens as a player opens them, headless: the scene
// "Games" holds the games-service client, which signs the player in, and its screens are
// printed as tables. Online with --server (the games service beside that room server), else
// the service inside the program over the player's profile.

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/PlayerGame.h"
#include "platform/GamesService.h"
#include "social/SocialHelper.h"
#include "social/SocialInstance.h"

namespace chicane::app {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr auto kFrameWait = std::chrono::milliseconds(5);
// Wall time to wait for the service: a sign-in, then one answer.
constexpr auto kServiceWait = std::chrono::seconds(10);

struct GamesOptions {
  std::string data;
  std::string server;
  std::string board;
  int top = 10;
};

class GamesScreens {
 public:
  explicit GamesScreens(const GamesOptions& options)
      : game_(PlayerGameOptions{.data = options.data, .server = options.server, .program = "chicane games"}) {}

  // Signs in through the scene's client; false, with the reason printed, when it does not.
  bool SignIn() {
    Device& device = game_.device();
    device.LoadSceneNow("Games");
    helper_ = device.scene().FindObjectOfType<SocialHelper>();
    service_ = device.services().Find<GamesService>();
    if (!RunUntil([&] {
          const SocialInstance* social = SocialInstance::Instance(device);
          return social && social->Settled();
        }) ||
        !service_ || !service_->IsSignedIn()) {
      std::cerr << "chicane games: could not sign in to the games service"
                << (game_.online() ? "" : " in the data folder") << "\n";
      return false;
    }
    return true;
  }

  int Achievements() {
    helper_->ShowAchievements();
    const GamesScreen* screen = WaitForScreen(GamesScreen::Kind::Achievements);
    if (!screen) return Unanswered();
    PrintHeader("Achievements");
    std::printf("  %-24s %-9s %s\n", "Achievement", "Progress", "Unlocked");
    for (const GamesAchievement& a : screen->achievements) {
      const std::string progress = std::to_string(a.currentSteps) + "/" + std::to_string(a.totalSteps);
      std::printf("  %-24s %-9s %s\n", a.name.c_str(), progress.c_str(), a.unlocked ? "yes" : "no");
    }
    return 0;
  }

  int Leaderboard(const std::string& board, int top) {
    bool answered = false;
    bool ok = false;
    std::vector<GamesScore> scores;
    service_->LoadScores(board, top, [&](bool done, std::vector<GamesScore> rows) {
      answered = true;
      ok = done;
      scores = std::move(rows);
    });
    if (!RunUntil([&] { return answered; })) return Unanswered();
    if (!ok) return UnknownBoard(board);
    PrintHeader("Leaderboard " + board);
    std::printf("  %4s  %-24s %12s\n", "Rank", "Player", "Score");
    for (const GamesScore& s : scores) {
      const std::string mark = s.userName == service_->LocalUser().userName ? "  (you)" : "";
      std::printf("  %4d  %-24s %12lld%s\n", s.rank, s.displayName.c_str(), static_cast<long long>(s.score),
                  mark.c_str());
    }
    if (scores.empty()) std::printf("  no scores yet\n");
    return 0;
  }

 private:
  // Frames on the wall clock, as a remote service answers in wall time.
  bool RunUntil(const std::function<bool()>& done) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + kServiceWait;
    while (!done()) {
      if (Clock::now() > end) return false;
      game_.device().Frame(kFrameSeconds);
      if (game_.online()) std::this_thread::sleep_for(kFrameWait);
    }
    return true;
  }

  const GamesScreen* WaitForScreen(GamesScreen::Kind kind) {
    const auto shown = [&] { return service_->screen() && service_->screen()->kind == kind; };
    return RunUntil(shown) ? service_->screen() : nullptr;
  }

  void PrintHeader(const std::string& title) const {
    const GamesUser& user = service_->LocalUser();
    std::printf("%s, as seen by %s (account %s)\n", title.c_str(), user.displayName.c_str(), user.userName.c_str());
  }

  int UnknownBoard(const std::string& board) {
    std::string boards;
    helper_->ShowLeaderboards();
    if (const GamesScreen* screen = WaitForScreen(GamesScreen::Kind::Leaderboards)) {
      for (const std::string& b : screen->boards) boards += "\n  " + b;
    }
    std::cerr << "chicane games: no leaderboard \"" << board << "\"; the leaderboards are:" << boards << "\n";
    return 2;
  }

  static int Unanswered() {
    std::cerr << "chicane games: the games service did not answer\n";
    return 1;
  }

  PlayerGame game_;
  SocialHelper* helper_ = nullptr;
  GamesService* service_ = nullptr;
};

int Run(const GamesOptions& options, bool leaderboard) {
  try {
    GamesScreens screens(options);
    if (!screens.SignIn()) return 1;
    return leaderboard ? screens.Leaderboard(options.board, options.top) : screens.Achievements();
  } catch (const GameStartError& e) {
    std::cerr << "chicane games: " << e.what() << "\n";
    return e.exitStatus;
  }
}

}  // namespace

void AddGamesCommand(CLI::App& app, int& exitStatus) {
  auto* command = app.add_subcommand("games", "The games service's achievements and leaderboards, as tables");
  command->require_subcommand(1);
  auto options = std::make_shared<GamesOptions>();
  const auto common = [&](CLI::App* sub) {
    sub->add_option("--data", options->data, "the player's data folder (default: the user's data home)");
    sub->add_option("--server", options->server,
                    "HOST:PORT of a chicane server: its games service (on PORT + 1); default the one in the profile");
  };
  auto* achievements = command->add_subcommand("achievements", "Every achievement with the player's progress");
  common(achievements);
  achievements->callback([&exitStatus, options] { exitStatus = Run(*options, false); });

  auto* leaderboard = command->add_subcommand("leaderboard", "The top scores of one leaderboard, and the player's own");
  common(leaderboard);
  leaderboard->add_option("NAME", options->board, "the leaderboard, e.g. leaderboard_race_count")->required();
  leaderboard->add_option("--top", options->top, "how many of the best scores")
      ->check(CLI::Range(1, 99))
      ->capture_default_str();
  leaderboard->callback([&exitStatus, options] { exitStatus = Run(*options, true); });
}

}  // namespace chicane::app
