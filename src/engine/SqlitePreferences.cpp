#include "engine/SqlitePreferences.h"

#include <sqlite3.h>

namespace chicane {

struct SqlitePreferences::Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

SqlitePreferences::SqlitePreferences(const std::filesystem::path& file) : file_(file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(file.string() + ": cannot open the preferences store: " + why);
  }
  sqlite3_busy_timeout(db_, 2000);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=FULL");
  // One row per key; exactly one of the two value columns is set, which is its kind.
  Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)");

  auto prepare = [&](const char* sql) {
    auto s = std::make_unique<Statement>();
    if (sqlite3_prepare_v2(db_, sql, -1, &s->stmt, nullptr) != SQLITE_OK) Fail("prepare");
    return s;
  };
  putInt_ = prepare("INSERT OR REPLACE INTO prefs (key, int_value, text_value) VALUES (?1, ?2, NULL)");
  putText_ = prepare("INSERT OR REPLACE INTO prefs (key, int_value, text_value) VALUES (?1, NULL, ?2)");
  remove_ = prepare("DELETE FROM prefs WHERE key = ?1");

  const auto all = prepare("SELECT key, int_value, text_value FROM prefs");
  int rc;
  while ((rc = sqlite3_step(all->stmt)) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(all->stmt, 0));
    if (sqlite3_column_type(all->stmt, 2) == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all->stmt, 2));
      cache_.SetString(key, std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(all->stmt, 2))));
    } else {
      // An integer outside 32 bits can only come from another writer: it reads as what it
      // truncates to, as the store's own writes never produce one.
      cache_.SetInt(key, static_cast<std::int32_t>(sqlite3_column_int64(all->stmt, 1)));
    }
  }
  if (rc != SQLITE_DONE) Fail("read");
}

SqlitePreferences::~SqlitePreferences() {
  putInt_.reset();
  putText_.reset();
  remove_.reset();
  sqlite3_close(db_);
}

void SqlitePreferences::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(file_.string() + ": cannot set up the preferences store: " + why);
  }
}

void SqlitePreferences::Fail(const std::string& what) const {
  throw StoreError(file_.string() + ": preferences " + what + " failed: " + sqlite3_errmsg(db_));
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
  sqlite3_stmt* s = putInt_->stmt;
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(s, 2, value);
  if (!Run(s)) Fail("write");
  cache_.SetInt(key, value);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = putText_->stmt;
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  if (!Run(s)) Fail("write");
  cache_.SetString(key, value);
}

void SqlitePreferences::DeleteKey(std::string_view key) {
  sqlite3_stmt* s = remove_->stmt;
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (!Run(s)) Fail("delete");
  cache_.DeleteKey(key);
}

}  // namespace chicane
