#include "engine/SqlitePreferences.h"

#include <sqlite3.h>

#include <cctype>

namespace chicane {

struct SqlitePreferences::Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

SqlitePreferences::SqlitePreferences(const std::filesystem::path& file, Access access, Report report)
    : file_(file) {
  if (access == Access::ReadOnly) {
    OpenReadOnly(report);
    return;
  }
  Connect(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3_busy_timeout(db_, 2000);
  Setup("PRAGMA journal_mode=WAL");
  Setup("PRAGMA synchronous=FULL");
  // One row per key; exactly one of the two value columns is set, which is its kind.
  Setup("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)");
  try {
    auto prepare = [&](const char* sql) {
      auto s = std::make_unique<Statement>();
      if (sqlite3_prepare_v2(db_, sql, -1, &s->stmt, nullptr) != SQLITE_OK) Fail("prepare");
      return s;
    };
    putInt_ = prepare("INSERT OR REPLACE INTO prefs (key, int_value, text_value) VALUES (?1, ?2, NULL)");
    putText_ = prepare("INSERT OR REPLACE INTO prefs (key, int_value, text_value) VALUES (?1, NULL, ?2)");
    remove_ = prepare("DELETE FROM prefs WHERE key = ?1");
    Load(report);
  } catch (...) {
    Close();
    throw;
  }
}

SqlitePreferences::~SqlitePreferences() {
  if (cacheBeforeBatch_) UndoBatch();
  Close();
}

void SqlitePreferences::Close() {
  putInt_.reset();
  putText_.reset();
  remove_.reset();
  sqlite3_close(db_);
  db_ = nullptr;
}

void SqlitePreferences::Connect(const std::string& name, int flags) {
  if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    throw StoreError(file_.string() + ": cannot open the preferences store: " + why);
  }
}

namespace {

// The file as an SQLite URI with one query parameter, so that no character of the path can
// be read as part of the query.
std::string Uri(const std::filesystem::path& file, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + std::string(query);
}

}  // namespace

void SqlitePreferences::OpenReadOnly(const Report& report) {
  constexpr int kFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  std::error_code error;
  const std::filesystem::path log = file_.string() + "-wal";
  // Without a write-ahead log beside it the file is the whole store, and opened as immutable
  // nothing is locked or created next to it. A log means a writer is at work or crashed:
  // its commits are read through the shared index, which must exist or be creatable.
  if (std::filesystem::exists(log, error) && std::filesystem::file_size(log, error) > 0 && !error) {
    try {
      Connect(Uri(file_, "mode=ro"), kFlags);
      Load(report);
      return;
    } catch (const StoreError&) {
      Close();
      cache_ = MemoryPreferences();
    }
    if (report) report(file_.string() + ": its write-ahead log cannot be read here; showing the last checkpoint");
  }
  Connect(Uri(file_, "immutable=1"), kFlags);
  try {
    Load(report);
  } catch (...) {
    Close();
    throw;
  }
}

void SqlitePreferences::Setup(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    Close();
    throw StoreError(file_.string() + ": cannot set up the preferences store: " + why);
  }
}

namespace {

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

}  // namespace

void SqlitePreferences::Load(const Report& report) {
  Statement all;
  if (sqlite3_prepare_v2(db_, "SELECT key, int_value, text_value FROM prefs", -1, &all.stmt, nullptr) != SQLITE_OK) {
    // A store opened read-only that nothing has written to yet has no table.
    Statement table;
    const bool noTable =
        sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'", -1, &table.stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(table.stmt) == SQLITE_DONE;
    if (noTable && !putInt_) return;
    Fail("read");
  }
  auto skip = [&](std::int64_t row, const std::string& why) {
    if (report) report(file_.string() + ": skipped row " + std::to_string(row) + " of the store: " + why);
  };
  int rc;
  std::int64_t row = 0;
  while ((rc = sqlite3_step(all.stmt)) == SQLITE_ROW) {
    ++row;
    const int keyType = sqlite3_column_type(all.stmt, 0);
    if (keyType != SQLITE_TEXT) {
      skip(row, keyType == SQLITE_NULL ? "no key" : "a key that is not text");
      continue;
    }
    const std::string key = ColumnText(all.stmt, 0);
    if (sqlite3_column_type(all.stmt, 2) == SQLITE_TEXT) {
      cache_.SetString(key, ColumnText(all.stmt, 2));
    } else if (sqlite3_column_type(all.stmt, 2) == SQLITE_NULL && sqlite3_column_type(all.stmt, 1) == SQLITE_INTEGER) {
      // An integer outside 32 bits can only come from another writer: it reads as what it
      // truncates to, as the store's own writes never produce one.
      cache_.SetInt(key, static_cast<std::int32_t>(sqlite3_column_int64(all.stmt, 1)));
    } else {
      const bool none = sqlite3_column_type(all.stmt, 1) == SQLITE_NULL && sqlite3_column_type(all.stmt, 2) == SQLITE_NULL;
      skip(row, "\"" + key + "\" has " + (none ? "no value" : "a value that is neither an integer nor a text"));
    }
  }
  if (rc != SQLITE_DONE) Fail("read");
}

bool SqlitePreferences::Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void SqlitePreferences::Fail(const std::string& what) const {
  throw StoreError(file_.string() + ": preferences " + what + " failed: " + sqlite3_errmsg(db_));
}

sqlite3_stmt* SqlitePreferences::Writer(const std::unique_ptr<Statement>& statement) {
  if (!statement) throw StoreError(file_.string() + ": the preferences store is open read-only");
  // A failed write can end the transaction under a batch; the batch's later writes must not
  // be committed one by one instead.
  if (cacheBeforeBatch_ && sqlite3_get_autocommit(db_)) {
    throw StoreError(file_.string() + ": a batch of preferences writes was undone by an earlier failure");
  }
  return statement->stmt;
}

namespace {
bool Run(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE;
}
}  // namespace

void SqlitePreferences::SetInt(std::string_view key, std::int32_t value) {
  sqlite3_stmt* s = Writer(putInt_);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(s, 2, value);
  if (!Run(s)) Fail("write");
  cache_.SetInt(key, value);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = Writer(putText_);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  if (!Run(s)) Fail("write");
  cache_.SetString(key, value);
}

void SqlitePreferences::DeleteKey(std::string_view key) {
  sqlite3_stmt* s = Writer(remove_);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (!Run(s)) Fail("delete");
  cache_.DeleteKey(key);
}

void SqlitePreferences::BeginBatch() {
  // Nothing can be written to a read-only store, so there is nothing to hold together.
  if (!putInt_) return;
  if (!Execute("BEGIN IMMEDIATE")) Fail("batch start");
  cacheBeforeBatch_ = cache_;
}

void SqlitePreferences::CommitBatch() {
  if (!cacheBeforeBatch_) return;
  if (!Execute("COMMIT")) {
    const std::string why = sqlite3_errmsg(db_);
    UndoBatch();
    throw StoreError(file_.string() + ": preferences batch commit failed: " + why);
  }
  cacheBeforeBatch_.reset();
}

void SqlitePreferences::UndoBatch() noexcept {
  if (!cacheBeforeBatch_) return;
  if (!sqlite3_get_autocommit(db_)) Execute("ROLLBACK");
  cache_ = std::move(*cacheBeforeBatch_);
  cacheBeforeBatch_.reset();
}

}  // namespace chicane
