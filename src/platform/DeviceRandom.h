#pragma once
// The random numbers of one Device: looks of bots, default colours, name suffixes in the
// lobby, bot names on the name plates. One source per Device, so that several Devices in one
// process each draw their own sequence, reproducible from the seed that the Device's set-up
// installs it with.

#include <cstdint>
#include <random>
#include <string_view>

namespace chicane {

class Runtime;

class DeviceRandom {
 public:
  explicit DeviceRandom(std::uint64_t seed) : seed_(seed), engine_(seed) {}

  // The Device's source; a Device whose set-up installed none is a programming error.
  [[nodiscard]] static DeviceRandom& Of(Runtime& runtime);
  // Gives the Device a source seeded by `seed`, replacing any it had.
  static DeviceRandom& Install(Runtime& runtime, std::uint64_t seed);

  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  [[nodiscard]] std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
  // Uniform in [min, max]: waits, delays and other drawn times; min when max is not above it.
  [[nodiscard]] float Uniform(float min, float max);

  // A seed of its own for a simulation of this Device (the ad networks), drawn from the
  // Device's seed and `purpose` without drawing from the shared sequence: switching the
  // simulation on or off leaves the bots' looks and the name suffixes as they were.
  [[nodiscard]] std::uint64_t Derive(std::string_view purpose) const;

 private:
  std::uint64_t seed_;
  std::mt19937_64 engine_;
};

}  // namespace chicane
