#pragma once
// The tracker of a car in the reduced race mode: it tracks nothing, so no two of them can be
// told apart.

#include <cstdint>

#include "platform/Component.h"

namespace chicane {

class CarRaceControl2 : public Component {
 public:
  [[nodiscard]] std::int32_t CompareTo(const CarRaceControl2& other) const;
};

}  // namespace chicane
