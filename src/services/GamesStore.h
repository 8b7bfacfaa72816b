#pragma once
// The games service's state in one SQLite file: accounts (the hash of each token, never the
// token), achievement and leaderboard definitions, each account's progress and each
// account's best score per board. Every statement is prepared once with parameters; nothing
// that comes from a client is ever part of the SQL text. One process opens a store at a time.
// Writes gather in one transaction until Commit, so that a service commits once for all the
// requests of one pass over its connections instead of once for each.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/GamesProtocol.h"

struct sqlite3;

namespace chicane::games {

class GamesStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using TokenHash = std::array<std::uint8_t, 32>;  // SHA-256

struct AchievementInfo {
  std::string name;
  std::int32_t totalSteps = 1;
  bool incremental = false;
};

struct ProgressInfo {
  std::int32_t steps = 0;
  bool unlocked = false;
};

struct BestScore {
  std::int64_t score = 0;
  std::int64_t sequence = 0;  // when it was reached: the earlier of two equal scores ranks first
};

class GamesStore {
 public:
  // Opens or creates `file` (":memory:" for a store that lives in memory) and writes the
  // catalogue's definitions into it. Throws GamesStoreError naming the file.
  explicit GamesStore(const std::filesystem::path& file);
  ~GamesStore();
  GamesStore(const GamesStore&) = delete;
  GamesStore& operator=(const GamesStore&) = delete;

  [[nodiscard]] std::optional<std::uint32_t> AccountOf(const TokenHash& hash);
  [[nodiscard]] std::uint32_t CreateAccount(const TokenHash& hash, std::string_view name);
  void Rename(std::uint32_t account, std::string_view name);
  [[nodiscard]] std::optional<std::string> NameOf(std::uint32_t account);

  [[nodiscard]] const AchievementInfo* Achievement(std::string_view id) const;
  [[nodiscard]] bool HasLeaderboard(std::string_view id) const;

  [[nodiscard]] ProgressInfo Progress(std::uint32_t account, std::string_view achievement);
  void SetProgress(std::uint32_t account, std::string_view achievement, ProgressInfo progress);
  [[nodiscard]] std::vector<AchievementRow> AchievementsOf(std::uint32_t account);

  [[nodiscard]] std::optional<BestScore> Best(std::string_view board, std::uint32_t account);
  void SetBest(std::string_view board, std::uint32_t account, std::int64_t score);
  // 1 + the players with a better score, or an equal one reached earlier.
  [[nodiscard]] std::uint32_t RankOf(std::string_view board, BestScore best);
  [[nodiscard]] std::vector<ScoreRow> Top(std::string_view board, std::uint32_t count);

  // Ends the transaction the writes since the last Commit are in; nothing when there were none.
  void Commit();

  // Bytes of the database file and its pages in use, for measurements.
  [[nodiscard]] std::int64_t BytesUsed();

 private:
  struct Statements;
  [[noreturn]] void Fail(const std::string& what) const;
  void Exec(const char* sql);
  // Opens the transaction that the next Commit ends, unless one is open.
  void Writing();

  std::string file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::vector<std::pair<std::string, AchievementInfo>> achievements_;
  std::vector<std::string> leaderboards_;
  std::int64_t nextSequence_ = 1;
  bool writing_ = false;
};

}  // namespace chicane::games
