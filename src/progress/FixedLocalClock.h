#pragma once
// A local time that a player sets for a run, so that the days of the daily gift can be tried
// without waiting: it stands at the time it was given.

#include "progress/LocalClock.h"

namespace chicane {

class FixedLocalClock final : public LocalClock {
 public:
  explicit FixedLocalClock(LocalDateTime at) : at_(at) {}
  [[nodiscard]] LocalDateTime Now() const override { return at_; }

 private:
  LocalDateTime at_;
};

}  // namespace chicane
