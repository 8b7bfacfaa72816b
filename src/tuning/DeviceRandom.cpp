/*
 * Keeps one random engine among the runtime's services, created on first use or by Install, and
 * draws whole numbers from it.
 */
#include "tuning/DeviceRandom.h"

#include <memory>

#include "platform/Runtime.h"

namespace chicane {

DeviceRandom& DeviceRandom::Of(Runtime& runtime) {
  if (auto* random = runtime.services().Get<DeviceRandom>()) return *random;
  std::random_device system;
  // Two 32-bit draws fill the 64-bit seed.
  return Install(runtime, (static_cast<std::uint64_t>(system()) << 32) | system());
}

DeviceRandom& DeviceRandom::Install(Runtime& runtime, std::uint64_t seed) {
  return runtime.services().Keep(std::make_unique<DeviceRandom>(seed));
}

std::int32_t DeviceRandom::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, so Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<std::int32_t>(minInclusive, maxExclusive - 1)(engine_);
}

}  // namespace chicane
