#pragma once
// The preferences store of one player profile in an SQLite file: write-ahead log,
// synchronous FULL, every write outside a batch its own committed transaction and every
// batch one transaction, so a write that returned survives a crash or power loss and an
// interrupted one leaves the values from before. Reads come from a copy in memory taken at
// open, which every write keeps current; one process writes a profile at a time.
//
// A row that the store cannot have written (no key, a key that is not text, no value or a
// value of another type) is left where it is and skipped, with a line to `report`.
// Opened read-only, the store changes nothing on disk, works on a file or folder it may not
// write, and refuses every write.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/MemoryPreferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace chicane {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqlitePreferences final : public Preferences {
 public:
  enum class Access {
    ReadWrite,  // created when missing
    ReadOnly,   // must exist; nothing is written, not even the log files beside it
  };
  using Report = std::function<void(const std::string& line)>;

  // Opens or creates the store; throws StoreError naming the file when it cannot.
  explicit SqlitePreferences(const std::filesystem::path& file, Access access = Access::ReadWrite,
                             Report report = {});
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

 protected:
  void BeginBatch() override;
  void CommitBatch() override;
  void UndoBatch() noexcept override;

 private:
  struct Statement;
  void Connect(const std::string& name, int flags);
  void OpenReadOnly(const Report& report);
  void Close();
  void Setup(const char* sql);
  void Load(const Report& report);
  bool Execute(const char* sql);
  sqlite3_stmt* Writer(const std::unique_ptr<Statement>& statement);
  [[noreturn]] void Fail(const std::string& what) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statement> putInt_, putText_, remove_;  // none when read-only
  MemoryPreferences cache_;
  std::optional<MemoryPreferences> cacheBeforeBatch_;
};

}  // namespace chicane
