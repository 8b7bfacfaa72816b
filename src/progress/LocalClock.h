#pragma once
// The local date and time of the player's device, which the daily gift counts days by.
// Game code reads it through this interface so that tests and tools can fix it.

#include <chrono>

namespace chicane {

using LocalDateTime = std::chrono::local_seconds;

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  [[nodiscard]] virtual LocalDateTime Now() const = 0;
};

}  // namespace chicane
