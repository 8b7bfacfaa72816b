#pragma once
// A picture, known by its resource name. The headless engine draws nothing, so a sprite is
// its name; a presenter maps names to pixels. A car's picture may carry the paint of the car
// it stands for, which the presenter draws it in.

#include <optional>
#include <string>
#include <utility>

#include "platform/CarPaint.h"

namespace chicane {

struct Sprite {
  Sprite() = default;
  explicit Sprite(std::string resource, std::optional<CarPaint> carPaint = std::nullopt)
      : name(std::move(resource)), paint(carPaint) {}

  std::string name;
  std::optional<CarPaint> paint;  // none: as the content has it
  [[nodiscard]] bool empty() const { return name.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace chicane
