#pragma once
// A preferences store that lives as long as the object: for tests and throw-away Devices.

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/Preferences.h"

namespace chicane {

class MemoryPreferences final : public Preferences {
 public:
  [[nodiscard]] bool HasKey(std::string_view key) const override { return entries_.contains(key); }
  [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  void SetInt(std::string_view key, std::int32_t value) override { entries_[std::string(key)] = value; }
  void SetString(std::string_view key, std::string_view value) override {
    entries_[std::string(key)] = std::string(value);
  }
  void DeleteKey(std::string_view key) override;

 protected:
  void BeginBatch() override { beforeBatch_ = entries_; }
  void CommitBatch() override { beforeBatch_.reset(); }
  void UndoBatch() noexcept override;

 private:
  using Entries = std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>;
  Entries entries_;
  std::optional<Entries> beforeBatch_;  // what a batch that is undone puts back
};

}  // namespace chicane
