#pragma once
// The picture the games service gives each account: a symmetric pattern of squares in a
// colour, both drawn from the SHA-256 of the account number, so that an account always gets
// the same picture and two accounts seldom look alike. A PNG, as the service serves it.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/PicturePixels.h"

namespace chicane::games {

inline constexpr int kAvatarPixels = 64;

[[nodiscard]] std::vector<std::uint8_t> AvatarPng(std::uint32_t account);

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
// The size a PNG's header gives, or nothing when the bytes do not start as a PNG does.
[[nodiscard]] std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> png);

// A picture no wider or taller than this is shown; a larger one is refused unread.
inline constexpr std::uint32_t kLargestPicture = 1024;
// The pixels of a PNG, or nothing when the bytes are no whole PNG or the picture is larger
// than `kLargestPicture` either way.
[[nodiscard]] std::optional<PicturePixels> DecodePng(std::span<const std::uint8_t> png);

}  // namespace chicane::games
