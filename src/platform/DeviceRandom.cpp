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

std::uint64_t DeviceRandom::Derive(std::string_view purpose) const {
  // FNV-1a over the purpose, then one splitmix64 round so that neighbouring seeds and
  // similar purposes land far apart.
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : purpose) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::uint64_t z = seed_ ^ h;
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace chicane
