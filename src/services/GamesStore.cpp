/*
 * Wraps one SQLite connection and its prepared statements in typed reads and writes. The
 * constructor creates the tables, writes the catalogue's definitions and only then prepares the
 * lasting statements, which need those tables. A query binds its values, steps, copies the columns
 * out and calls Done, in that order, because the reset ends access to the row. Writes first call
 * Writing, which opens the transaction that Commit ends; reads use the same connection and so see
 * writes not yet committed. SQLite errors surface as GamesStoreError through Fail.
 */
#include "services/GamesStore.h"

#include <sqlite3.h>

#include <algorithm>

#include "services/GamesCatalogue.h"

namespace chicane::games {

namespace {

// One prepared statement, reset after every use so that it holds no lock between requests.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // A failed prepare does not throw here; it leaves a null handle, and the owner must test ok()
    // before the first use.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  // Finalizing a null handle does nothing, so a statement that failed to prepare is destroyed like
  // the others.
  ~Statement() { sqlite3_finalize(stmt_); }
  // The object owns its handle, and a copy would finalize it twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  [[nodiscard]] bool ok() const { return stmt_ != nullptr; }
  // Parameters are numbered from 1, while the columns read by Int and Text are numbered from 0.
  // Returning the statement lets the binds be chained.
  Statement& Bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& Bind(int i, std::string_view v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the viewed text need not
    // outlive it.
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, const TokenHash& v) {
    sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while a row is there; false at the end, also after an error, which Done reports.
  bool Step() {
    result_ = sqlite3_step(stmt_);
    return result_ == SQLITE_ROW;
  }
  [[nodiscard]] std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  [[nodiscard]] std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length comes from SQLite, so text with a zero byte inside is kept whole. It is asked for
    // after the text, since fetching the text may convert the value. NULL becomes an empty string.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  // Resets for the next use; false when the last step failed.
  bool Done() {
    // SQLITE_ROW counts as success too, because single-row reads stop after their first Step
    // without running to the end.
    const bool good = result_ == SQLITE_ROW || result_ == SQLITE_DONE;
    sqlite3_reset(stmt_);
    // A reset alone keeps the bound values; clearing them stops one request's values from reaching
    // the next use.
    sqlite3_clear_bindings(stmt_);
    return good;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int result_ = SQLITE_DONE;
};

}  // namespace

// The statements live as long as the connection. Preparing them checks their SQL against the
// tables, so this is built only after the schema exists. In achievementsOf the account is tested
// in the join condition: in a WHERE clause it would drop the achievements the account has no
// progress on, which are to appear with 0 steps. The order in `top` and the comparison in rankOf
// must agree, or a player's rank would differ between the two.
struct GamesStore::Statements {
  explicit Statements(sqlite3* db)
      : accountOf(db, "SELECT id FROM accounts WHERE token_hash = ?1"),
        createAccount(db, "INSERT INTO accounts (token_hash, name) VALUES (?1, ?2)"),
        rename(db, "UPDATE accounts SET name = ?2 WHERE id = ?1"),
        nameOf(db, "SELECT name FROM accounts WHERE id = ?1"),
        progress(db, "SELECT steps, unlocked FROM progress WHERE account = ?1 AND achievement = ?2"),
        setProgress(db,
                    "INSERT INTO progress (account, achievement, steps, unlocked) VALUES (?1, ?2, ?3, ?4) "
                    "ON CONFLICT (account, achievement) DO UPDATE SET steps = excluded.steps, "
                    "unlocked = excluded.unlocked"),
        achievementsOf(db,
                       "SELECT a.id, a.name, a.incremental, a.total, COALESCE(p.steps, 0), COALESCE(p.unlocked, 0) "
                       "FROM achievements a LEFT JOIN progress p ON p.achievement = a.id AND p.account = ?1 "
                       "ORDER BY a.position"),
        best(db, "SELECT score, sequence FROM scores WHERE board = ?1 AND account = ?2"),
        setBest(db,
                "INSERT INTO scores (board, account, score, sequence) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (board, account) DO UPDATE SET score = excluded.score, sequence = excluded.sequence"),
        rankOf(db,
               "SELECT COUNT(*) FROM scores WHERE board = ?1 AND (score > ?2 OR (score = ?2 AND sequence < ?3))"),
        top(db,
            "SELECT s.account, a.name, s.score FROM scores s JOIN accounts a ON a.id = s.account "
            "WHERE s.board = ?1 ORDER BY s.score DESC, s.sequence ASC LIMIT ?2"),
        lastSequence(db, "SELECT COALESCE(MAX(sequence), 0) FROM scores"),
        pages(db, "SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()"),
        freePages(db, "SELECT freelist_count * page_size FROM pragma_freelist_count(), pragma_page_size()") {}

  [[nodiscard]] bool ok() const {
    // A statement added to the struct must be listed here as well, or its failed prepare goes
    // unnoticed until it is used.
    for (const Statement* s : {&accountOf, &createAccount, &rename, &nameOf, &progress, &setProgress,
                               &achievementsOf, &best, &setBest, &rankOf, &top, &lastSequence, &pages, &freePages}) {
      if (!s->ok()) return false;
    }
    return true;
  }

  Statement accountOf, createAccount, rename, nameOf, progress, setProgress, achievementsOf, best, setBest, rankOf,
      top, lastSequence, pages, freePages;
};

GamesStore::GamesStore(const std::filesystem::path& file) : file_(file.string()) {
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually supplies a handle even when opening fails. The message is copied before the
    // close, which frees it, and the handle must be closed here because the destructor does not
    // run when the constructor throws.
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw GamesStoreError(file_ + ": cannot open the games store: " + why);
  }
  try {
    // A lock held elsewhere is waited for up to 2000 milliseconds before a call fails. Set first,
    // so that it covers the statements below.
    sqlite3_busy_timeout(db_, 2000);
    Exec("PRAGMA journal_mode=WAL");
    // A crash may lose the last reports, never the store: a games service's figures are not
    // worth a disk flush per report.
    Exec("PRAGMA synchronous=NORMAL");
    // `id` is an alias of SQLite's rowid, which CreateAccount relies on. Automatic numbering
    // starts at 1 in an empty table, which leaves 0 free to mean no account.
    Exec("CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, token_hash BLOB NOT NULL UNIQUE, "
         "name TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, name TEXT NOT NULL, "
         "incremental INTEGER NOT NULL, total INTEGER NOT NULL, position INTEGER NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS leaderboards (id TEXT PRIMARY KEY, name TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS progress (account INTEGER NOT NULL, achievement TEXT NOT NULL, "
         "steps INTEGER NOT NULL, unlocked INTEGER NOT NULL, PRIMARY KEY (account, achievement)) WITHOUT ROWID");
    // The primary key allows one row per board and account, and the upsert in setBest depends on
    // that conflict to replace the old score.
    Exec("CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, account INTEGER NOT NULL, score INTEGER NOT NULL, "
         "sequence INTEGER NOT NULL, PRIMARY KEY (board, account)) WITHOUT ROWID");
    // Follows the order of ranking, so the top rows can be read and better scores counted without
    // sorting a whole board.
    Exec("CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (board, score DESC, sequence)");
    {
      // Upserts bring existing definitions up to date at each opening, so a changed name or total
      // takes effect while the players' progress, in its own table, stays. Both statements are
      // finalized at the end of this block, also when an exception leaves it, and so before the
      // connection is closed.
      Statement put(db_,
                    "INSERT INTO achievements (id, name, incremental, total, position) VALUES (?1, ?2, ?3, ?4, ?5) "
                    "ON CONFLICT (id) DO UPDATE SET name = excluded.name, incremental = excluded.incremental, "
                    "total = excluded.total, position = excluded.position");
      Statement board(db_, "INSERT INTO leaderboards (id, name) VALUES (?1, ?2) "
                           "ON CONFLICT (id) DO UPDATE SET name = excluded.name");
      if (!put.ok() || !board.ok()) Fail("prepare the definitions");
      std::int64_t position = 0;
      for (const AchievementDefinition& a : AchievementCatalogue()) {
        // `position` counts from 0 in catalogue order, and achievementsOf sorts by it.
        put.Bind(1, a.id).Bind(2, a.name).Bind(3, a.incremental ? 1 : 0).Bind(4, a.totalSteps).Bind(5, position++);
        put.Step();
        if (!put.Done()) Fail("write the achievement definitions");
        // The definitions are kept in memory too, so Achievement and HasLeaderboard answer without
        // a query.
        achievements_.emplace_back(std::string(a.id), AchievementInfo{std::string(a.name), a.totalSteps, a.incremental});
      }
      for (const LeaderboardDefinition& l : LeaderboardCatalogue()) {
        board.Bind(1, l.id).Bind(2, l.name);
        board.Step();
        if (!board.Done()) Fail("write the leaderboard definitions");
        leaderboards_.emplace_back(l.id);
      }
    }
    statements_ = std::make_unique<Statements>(db_);
    if (!statements_->ok()) Fail("prepare");
    Statement& last = statements_->lastSequence;
    // Numbering goes on after the highest stored sequence, so new scores rank behind older equal
    // ones across restarts. With 41 as the highest the next is 42; an empty table yields 0 and so
    // 1.
    if (last.Step()) nextSequence_ = last.Int(0) + 1;
    if (!last.Done()) Fail("read the scores");
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the cleanup is done here.
    // Statements go first, as sqlite3_close refuses a connection that still has some.
    statements_.reset();
    sqlite3_close(db_);
    throw;
  }
}

GamesStore::~GamesStore() {
  // Writes gathered since the last Commit are kept on a normal shutdown. Exec is avoided because
  // it can throw, which a destructor must not do.
  if (writing_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  statements_.reset();
  sqlite3_close(db_);
}

// The message is that of the connection's latest failed call, so call this before anything else
// uses db_.
void GamesStore::Fail(const std::string& what) const {
  throw GamesStoreError(file_ + ": cannot " + what + ": " + sqlite3_errmsg(db_));
}

void GamesStore::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(std::string("run ") + sql);
}

void GamesStore::Writing() {
  if (writing_) return;
  // IMMEDIATE takes the write lock at once, so contention shows up here and not at a later write.
  // The flag is set only after this succeeds, since Exec throws on failure.
  Exec("BEGIN IMMEDIATE");
  writing_ = true;
}

void GamesStore::Commit() {
  if (!writing_) return;
  writing_ = false;
  Exec("COMMIT");
}

std::optional<std::uint32_t> GamesStore::AccountOf(const TokenHash& hash) {
  Statement& s = statements_->accountOf;
  s.Bind(1, hash);
  std::optional<std::uint32_t> account;
  // An unknown hash gives no row and so an empty optional, which is distinct from a failed read,
  // where Fail throws.
  if (s.Step()) account = static_cast<std::uint32_t>(s.Int(0));
  if (!s.Done()) Fail("read an account");
  return account;
}

std::uint32_t GamesStore::CreateAccount(const TokenHash& hash, std::string_view name) {
  Writing();
  Statement& s = statements_->createAccount;
  s.Bind(1, hash).Bind(2, name);
  s.Step();
  // The hash column is UNIQUE, so a hash already stored fails here instead of making a second
  // account.
  if (!s.Done()) Fail("create an account");
  // Must be read before another insert on this connection, which would change the value.
  return static_cast<std::uint32_t>(sqlite3_last_insert_rowid(db_));
}

void GamesStore::Rename(std::uint32_t account, std::string_view name) {
  Writing();
  Statement& s = statements_->rename;
  s.Bind(1, account).Bind(2, name);
  // An account that does not exist matches no row, which SQLite does not count as an error, so
  // nothing is reported.
  s.Step();
  if (!s.Done()) Fail("rename an account");
}

std::optional<std::string> GamesStore::NameOf(std::uint32_t account) {
  Statement& s = statements_->nameOf;
  s.Bind(1, account);
  std::optional<std::string> name;
  if (s.Step()) name = s.Text(0);
  if (!s.Done()) Fail("read an account");
  return name;
}

// The pointer stays valid for the life of the store, because only the constructor adds to
// achievements_. Null means an unknown id.
const AchievementInfo* GamesStore::Achievement(std::string_view id) const {
  const auto it = std::find_if(achievements_.begin(), achievements_.end(), [&](const auto& a) { return a.first == id; });
  return it == achievements_.end() ? nullptr : &it->second;
}

bool GamesStore::HasLeaderboard(std::string_view id) const {
  return std::find(leaderboards_.begin(), leaderboards_.end(), id) != leaderboards_.end();
}

ProgressInfo GamesStore::Progress(std::uint32_t account, std::string_view achievement) {
  Statement& s = statements_->progress;
  s.Bind(1, account).Bind(2, achievement);
  ProgressInfo p;
  // Without a stored row the defaults stand: 0 steps, not unlocked. No row is written until
  // progress is made.
  if (s.Step()) p = {static_cast<std::int32_t>(s.Int(0)), s.Int(1) != 0};
  if (!s.Done()) Fail("read progress");
  return p;
}

// Stores the values as given, replacing the old ones; keeping steps from going back is up to the
// caller, GamesServer::Advance.
void GamesStore::SetProgress(std::uint32_t account, std::string_view achievement, ProgressInfo progress) {
  Writing();
  Statement& s = statements_->setProgress;
  s.Bind(1, account).Bind(2, achievement).Bind(3, progress.steps).Bind(4, progress.unlocked ? 1 : 0);
  s.Step();
  if (!s.Done()) Fail("write progress");
}

std::vector<AchievementRow> GamesStore::AchievementsOf(std::uint32_t account) {
  Statement& s = statements_->achievementsOf;
  s.Bind(1, account);
  std::vector<AchievementRow> rows;
  while (s.Step()) {
    // Column 4, the steps, comes before column 3, the total: the row's fields are in a different
    // order from the query's columns.
    rows.push_back({s.Text(0), s.Text(1), s.Int(2) != 0, static_cast<std::uint32_t>(s.Int(4)),
                    static_cast<std::uint32_t>(s.Int(3)), s.Int(5) != 0});
  }
  if (!s.Done()) Fail("read the achievements");
  return rows;
}

std::optional<BestScore> GamesStore::Best(std::string_view board, std::uint32_t account) {
  Statement& s = statements_->best;
  s.Bind(1, board).Bind(2, account);
  std::optional<BestScore> best;
  if (s.Step()) best = BestScore{s.Int(0), s.Int(1)};
  if (!s.Done()) Fail("read a score");
  return best;
}

// Overwrites without comparing, so the caller must first check that the score is better.
void GamesStore::SetBest(std::string_view board, std::uint32_t account, std::int64_t score) {
  Writing();
  Statement& s = statements_->setBest;
  // Each write takes a fresh sequence number, which places the score behind equal ones already
  // there. A number lost to a failed write does no harm, as only the order counts.
  s.Bind(1, board).Bind(2, account).Bind(3, score).Bind(4, nextSequence_++);
  s.Step();
  if (!s.Done()) Fail("write a score");
}

std::uint32_t GamesStore::RankOf(std::string_view board, BestScore best) {
  Statement& s = statements_->rankOf;
  s.Bind(1, board).Bind(2, best.score).Bind(3, best.sequence);
  std::uint32_t better = 0;
  if (s.Step()) better = static_cast<std::uint32_t>(s.Int(0));
  if (!s.Done()) Fail("rank a score");
  // Counting the scores ahead gives the rank: with 500, 400 and a later 400 on the board, the last
  // has two ahead and ranks 3.
  return better + 1;
}

std::vector<ScoreRow> GamesStore::Top(std::string_view board, std::uint32_t count) {
  Statement& s = statements_->top;
  s.Bind(1, board).Bind(2, count);
  std::vector<ScoreRow> rows;
  while (s.Step()) {
    // Ranks come from the row's place in the result, so equal scores get different ranks, the
    // earlier one first, as in RankOf.
    const auto rank = static_cast<std::uint32_t>(rows.size() + 1);
    rows.push_back({rank, static_cast<std::uint32_t>(s.Int(0)), s.Text(1), s.Int(2)});
  }
  if (!s.Done()) Fail("read a leaderboard");
  return rows;
}

std::int64_t GamesStore::BytesUsed() {
  std::int64_t bytes = 0;
  // The order matters: the first pass sets the size of the whole file, the second subtracts the
  // free pages. With 100 pages of 4096 bytes and 10 of them free, 409600 less 40960 gives 368640.
  for (Statement* s : {&statements_->pages, &statements_->freePages}) {
    const std::int64_t v = s->Step() ? s->Int(0) : 0;
    if (!s->Done()) Fail("measure the store");
    bytes = s == &statements_->pages ? v : bytes - v;
  }
  return bytes;
}

}  // namespace chicane::games
