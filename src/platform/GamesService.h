#pragma once
// The games service as the game's client sees it: sign-in of the local player, score and
// achievement reports, the service's own screens and the local player's display name and
// picture. Reached through Services; a Device without one signs in to nothing. Every
// completion is delivered on the main thread between frames, never inside the call.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Texture.h"

namespace chicane {

// The signed-in player as the service knows it.
struct GamesUser {
  std::string userName;     // the account's identifier; empty when not signed in
  std::string displayName;
  std::string avatarUrl;    // where the service serves the account's picture
  Texture avatar;           // the picture once it has arrived; empty until then
};

// One row of a leaderboard: the rank is 1 + the number of players with a better score, a
// tie going to whoever reached the score first.
struct GamesScore {
  std::int32_t rank = 0;
  std::string userName;
  std::string displayName;
  std::int64_t score = 0;
};

// One achievement as the signed-in player holds it.
struct GamesAchievement {
  std::string id;
  std::string name;
  bool incremental = false;
  std::int32_t currentSteps = 0;
  std::int32_t totalSteps = 1;
  bool unlocked = false;
};

// What a screen of the service shows, for a presenter to draw and a headless program to print.
struct GamesScreen {
  enum class Kind : std::uint8_t {
    Achievements = 0,  // every achievement with the player's progress
    Leaderboard = 1,   // the top scores of one board, the player's own row after them when lower
    Leaderboards = 2,  // the list of boards
  };
  Kind kind = Kind::Achievements;
  std::string title;
  std::vector<GamesAchievement> achievements;  // Achievements
  std::vector<GamesScore> scores;              // Leaderboard
  std::vector<std::string> boards;             // Leaderboards: "id  name" per board
};

class GamesService {
 public:
  using Done = std::function<void(bool ok)>;

  virtual ~GamesService() = default;

  // Signs the local player in with the token this profile keeps, or as a new account that the
  // service names after `wantedName`.
  virtual void SignIn(std::string_view wantedName, Done done) = 0;
  [[nodiscard]] virtual bool IsSignedIn() const = 0;
  [[nodiscard]] virtual const GamesUser& LocalUser() const = 0;
  virtual void SignOut() = 0;

  virtual void ReportScore(std::int64_t score, std::string_view board, Done done) = 0;
  // `percent` of 100 or more unlocks the achievement.
  virtual void ReportProgress(std::string_view achievement, double percent, Done done) = 0;
  virtual void IncrementAchievement(std::string_view achievement, std::int32_t steps, Done done) = 0;

  virtual void LoadScores(std::string_view board, std::int32_t top,
                          std::function<void(bool ok, std::vector<GamesScore>)> done) = 0;
  virtual void LoadAchievements(std::function<void(bool ok, std::vector<GamesAchievement>)> done) = 0;

  // The service's screens open once their contents have arrived; `screen` is the last opened.
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI(std::string_view board) = 0;
  virtual void ShowLeaderboardsUI() = 0;
  [[nodiscard]] virtual const GamesScreen* screen() const = 0;

  // Called once for each achievement this player unlocks from now on, with its name.
  virtual void OnUnlocked(std::function<void(const std::string& id, const std::string& name)> listener) = 0;
};

}  // namespace chicane
