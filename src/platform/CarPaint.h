#pragma once
// The paint a car wears: indexes into its model's body and rim palettes, as the garage
// stores them and the race's remote calls carry them. The model's tuning component keeps the
// palettes and clamps an index that lies outside.

#include <cstdint>

namespace chicane {

struct CarPaint {
  std::int32_t body = 0;
  std::int32_t rims = 0;
  friend bool operator==(const CarPaint&, const CarPaint&) = default;
};

}  // namespace chicane
