#pragma once
// What the car templates take from the physical car "CarBody" + index, so that the shown
// parts stay where the body and the wheels are when the physical car changes: the centres of
// the four shown wheels and the box of the body collider, in the car's frame (metres, x
// right, y up, z forward).

#include <array>
#include <filesystem>

#include "platform/Math.h"

namespace chicane::cargen {

struct CarBodyShape {
  std::array<Vector3, 4> wheels;  // front-left, front-right, rear-left, rear-right
  Vector3 boxCenter;
  Vector3 boxSize;
};

// Throws std::runtime_error naming the file when it lacks the wheels or the body collider.
[[nodiscard]] CarBodyShape ReadCarBodyShape(const std::filesystem::path& file);

}  // namespace chicane::cargen
