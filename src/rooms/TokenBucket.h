#pragma once

#include <algorithm>

namespace chicane::rooms {

// A rate with a burst: `Take` succeeds while tokens are left, and tokens come back at `rate`
// per second up to `burst`. Time is the caller's clock in seconds.
class TokenBucket {
 public:
  TokenBucket() = default;
  TokenBucket(double burst, double now) : tokens_(burst), refilledAt_(now) {}

  [[nodiscard]] bool Take(double now, double rate, double burst) {
    tokens_ = std::min(burst, tokens_ + (now - refilledAt_) * rate);
    refilledAt_ = now;
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
  }

 private:
  double tokens_ = 0;
  double refilledAt_ = 0;
};

}  // namespace chicane::rooms
