#include "platform/DeviceRandom.h"

#include <memory>

#include "platform/Runtime.h"

namespace chicane {

DeviceRandom& DeviceRandom::Of(Runtime& runtime) { return runtime.services().Get<DeviceRandom>(); }

DeviceRandom& DeviceRandom::Install(Runtime& runtime, std::uint64_t seed) {
  return runtime.services().Keep(std::make_unique<DeviceRandom>(seed));
}

std::int32_t DeviceRandom::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<std::int32_t>(minInclusive, maxExclusive - 1)(engine_);
}

}  // namespace chicane
