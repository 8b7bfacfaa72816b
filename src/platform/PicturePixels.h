#pragma once
// A picture's own pixels: RGBA rows from the top, four bytes a pixel, a transparent pixel
// letting what lies behind show. What a download or a drawing hands to whoever shows it.

#include <cstdint>
#include <vector>

namespace chicane {

struct PicturePixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace chicane
