/*
 * Keeps integers and texts in one map, where a key holds one kind at a time, and restores a copy
 * of the whole map when a batch is undone.
 */
#include "engine/MemoryPreferences.h"

namespace chicane {

std::int32_t MemoryPreferences::GetInt(std::string_view key, std::int32_t fallback) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  // A key stored as a text also gives the fallback; nothing is converted.
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : fallback;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(fallback);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void MemoryPreferences::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}

void MemoryPreferences::UndoBatch() noexcept {
  // Without an open batch the entries stay as they are.
  if (beforeBatch_) entries_ = std::move(*beforeBatch_);
  beforeBatch_.reset();
}

}  // namespace chicane
