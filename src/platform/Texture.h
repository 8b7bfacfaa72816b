#pragma once
// A texture, known by its resource name or by the address it was downloaded from.

#include <string>

namespace chicane {

struct Texture {
  std::string name;
  [[nodiscard]] bool empty() const { return name.empty(); }
  friend bool operator==(const Texture&, const Texture&) = default;
};

}  // namespace chicane
