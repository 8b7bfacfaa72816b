#pragma once
// The local clock of the tests that count the daily gift's days, and their dates.

#include <chrono>

#include "progress/LocalClock.h"

namespace chicane::test {

// A local clock that stands still until the test moves it; counts its reads.
class FixedClock final : public LocalClock {
 public:
  explicit FixedClock(LocalDateTime now) : now_(now) {}
  [[nodiscard]] LocalDateTime Now() const override {
    ++reads;
    return now_ + step * (reads - 1);
  }
  LocalDateTime now_;
  std::chrono::seconds step{0};  // how far each further read moves on
  mutable int reads = 0;
};

inline LocalDateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  using namespace std::chrono;
  return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace chicane::test
