#pragma once
// What a progress tracker needs of the race manager of its scene: the track's lap count.
// The race manager implements it; a scene without one leaves the trackers at their default.

#include <cstdint>

namespace chicane {

class RaceLapSource {
 public:
  virtual ~RaceLapSource() = default;
  [[nodiscard]] virtual std::int32_t TotalLaps() const = 0;
};

}  // namespace chicane
