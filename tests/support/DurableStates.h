#pragma once
// A store in memory that remembers what a crash could leave of it: its entries at every point
// where a write becomes durable, that is after each write outside a batch and at the end of
// each batch that commits. A test walks the states to see that none of them separates
// writes that belong together.

#include <memory>
#include <optional>
#include <vector>

#include "engine/Device.h"
#include "engine/MemoryPreferences.h"

namespace chicane::test {

class DurableStates final : public Preferences {
 public:
  [[nodiscard]] bool HasKey(std::string_view key) const override { return live_.HasKey(key); }
  [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override {
    return live_.GetInt(key, fallback);
  }
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
    return live_.GetString(key, fallback);
  }
  void SetInt(std::string_view key, std::int32_t value) override {
    live_.SetInt(key, value);
    Durable();
  }
  void SetString(std::string_view key, std::string_view value) override {
    live_.SetString(key, value);
    Durable();
  }
  void DeleteKey(std::string_view key) override {
    live_.DeleteKey(key);
    Durable();
  }

  // Every durable state so far, oldest first.
  [[nodiscard]] const std::vector<MemoryPreferences>& states() const { return states_; }

 protected:
  void BeginBatch() override { beforeBatch_ = live_; }
  void CommitBatch() override {
    beforeBatch_.reset();
    Durable();
  }
  void UndoBatch() noexcept override {
    if (beforeBatch_) live_ = std::move(*beforeBatch_);
    beforeBatch_.reset();
  }

 private:
  void Durable() {
    if (!beforeBatch_) states_.push_back(live_);
  }

  MemoryPreferences live_;
  std::optional<MemoryPreferences> beforeBatch_;  // set while a batch lives
  std::vector<MemoryPreferences> states_;
};

// A Device with the default settings whose store is a DurableStates, which `durable` is set to.
inline std::unique_ptr<Device> DeviceWithDurableStates(const ContentLibrary& content, const ComponentRegistry& registry,
                                                       DurableStates*& durable) {
  auto store = std::make_unique<DurableStates>();
  durable = store.get();
  DeviceOptions options;
  options.content = &content;
  options.registry = &registry;
  options.prefs = std::move(store);
  return std::make_unique<Device>(std::move(options));
}

}  // namespace chicane::test
