#pragma once
// The preferences store of one player profile in an SQLite file: write-ahead log,
// synchronous FULL, every write its own committed transaction, so a write that returned
// survives a crash or power loss and an interrupted one leaves the value from before.
// Reads come from a copy in memory taken at open, which every write keeps current; one
// process uses a profile at a time.

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/MemoryPreferences.h"

struct sqlite3;

namespace chicane {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqlitePreferences final : public Preferences {
 public:
  // Opens or creates the store; throws StoreError naming the file when it cannot.
  explicit SqlitePreferences(const std::filesystem::path& file);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  [[nodiscard]] bool HasKey(std::string_view key) const override { return cache_.HasKey(key); }
  [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override {
    return cache_.GetInt(key, fallback);
  }
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
    return cache_.GetString(key, fallback);
  }
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;

 private:
  struct Statement;
  void Exec(const char* sql);
  [[noreturn]] void Fail(const std::string& what) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statement> putInt_, putText_, remove_;
  MemoryPreferences cache_;
};

}  // namespace chicane
