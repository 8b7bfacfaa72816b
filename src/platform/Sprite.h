#pragma once
// A picture, known by its resource name. The headless engine draws nothing, so a sprite is
// its name; a presenter maps names to pixels.

#include <string>

namespace chicane {

struct Sprite {
  std::string name;
  [[nodiscard]] bool empty() const { return name.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace chicane
