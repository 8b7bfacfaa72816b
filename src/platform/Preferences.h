#pragma once
// The key-value preferences store of one player profile: integers and texts by key. A key
// holds one kind at a time; writing the other kind replaces it, and reading a key as the
// other kind gives the caller's default. Every write is durable when the call returns.

#include <cstdint>
#include <string>
#include <string_view>

namespace chicane {

class Preferences {
 public:
  virtual ~Preferences() = default;

  [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
  [[nodiscard]] virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
};

}  // namespace chicane
