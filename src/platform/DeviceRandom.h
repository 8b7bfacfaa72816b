#pragma once
// The random numbers of one Device: looks of bots, default colours, name suffixes in the
// lobby, bot names on the name plates. One source per Device, so that several Devices in one
// process each draw their own sequence, reproducible from the seed that the Device's set-up
// installs it with.

#include <cstdint>
#include <random>

namespace chicane {

class Runtime;

class DeviceRandom {
 public:
  explicit DeviceRandom(std::uint64_t seed) : engine_(seed) {}

  // The Device's source; a Device whose set-up installed none is a programming error.
  [[nodiscard]] static DeviceRandom& Of(Runtime& runtime);
  // Gives the Device a source seeded by `seed`, replacing any it had.
  static DeviceRandom& Install(Runtime& runtime, std::uint64_t seed);

  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  [[nodiscard]] std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
  // Uniform in [min, max]: waits, delays and other drawn times; min when max is not above it.
  [[nodiscard]] float Uniform(float min, float max);

 private:
  std::mt19937_64 engine_;
};

}  // namespace chicane
