#pragma once
// A preferences store that lives as long as the object: for tests and throw-away Devices.

#include <map>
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

 private:
  std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>> entries_;
};

}  // namespace chicane
