#include "platform/DeviceRandom.h"

#include <cmath>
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

float DeviceRandom::Uniform(float min, float max) {
  if (!(max > min)) return min;
  // The closed range of the drawn times: the end value must be reachable as well.
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1))(engine_);
}

}  // namespace chicane
