#pragma once

#include <cstdint>

namespace chicane::rooms {

// How the in-process transport treats messages. Reliable messages take `minDelay` and keep
// their order; unreliable ones take a delay drawn from [minDelay, maxDelay], which reorders
// them, and may be lost or duplicated. Everything is drawn from one generator seeded here.
struct LoopbackOptions {
  std::uint64_t seed = 1;
  double minDelay = 0;  // seconds
  double maxDelay = 0;  // seconds
  double lossRate = 0;       // 0..1, per unreliable message
  double duplicateRate = 0;  // 0..1, per unreliable message that is not lost
};

}  // namespace chicane::rooms
