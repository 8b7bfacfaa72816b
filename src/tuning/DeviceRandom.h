#pragma once
// The random numbers of one Device: looks of bots, default colours, name suffixes in the
// lobby. One source per Device, so that several Devices in one process each draw their own
// sequence, reproducible from the seed the Device's owner installs.

#include <cstdint>
#include <random>

namespace chicane {

class Runtime;

class DeviceRandom {
 public:
  explicit DeviceRandom(std::uint64_t seed) : engine_(seed) {}

  // The Device's source; the first use without an installed one seeds it from the system.
  [[nodiscard]] static DeviceRandom& Of(Runtime& runtime);
  // Replaces the Device's source with one seeded by `seed`.
  static DeviceRandom& Install(Runtime& runtime, std::uint64_t seed);

  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  [[nodiscard]] std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);

 private:
  std::mt19937_64 engine_;
};

}  // namespace chicane
