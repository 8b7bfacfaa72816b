#pragma once
// Writes 8-bit RGB pictures as PNG files, for the pictures the programs draw.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace chicane::app {

// `rgb` holds `height` rows of `width` pixels from the top, three bytes each. False when the
// file cannot be written.
[[nodiscard]] bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace chicane::app
