// An account's picture as the service sends it and as a device reads it back into pixels for
// the name plates: the service's own pictures read whole, anything else is refused unread.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "services/AvatarPicture.h"

namespace chicane::games {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

Rgba At(const PicturePixels& p, int x, int y) {
  const auto* px = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
  return {px[0], px[1], px[2], px[3]};
}

// The pattern is two opaque colours, the paper the service's pale one, the right half the
// left half's mirror; two accounts get different pictures.
TEST(AvatarPicture, TheServicesPictureReadsBackAsItsPattern) {
  std::vector<PicturePixels> read;
  for (const std::uint32_t account : {1u, 28u}) {
    SCOPED_TRACE("account " + std::to_string(account));
    const std::optional<PicturePixels> p = DecodePng(AvatarPng(account));
    ASSERT_TRUE(p.has_value());
    ASSERT_EQ(p->width, kAvatarPixels);
    ASSERT_EQ(p->height, kAvatarPixels);
    ASSERT_EQ(p->rgba.size(), static_cast<std::size_t>(kAvatarPixels * kAvatarPixels) * 4);
    std::set<Rgba> colours;
    for (int y = 0; y < kAvatarPixels; ++y) {
      for (int x = 0; x < kAvatarPixels; ++x) {
        colours.insert(At(*p, x, y));
        ASSERT_EQ(At(*p, x, y), At(*p, kAvatarPixels - 1 - x, y)) << x << ", " << y;
      }
    }
    EXPECT_EQ(colours.size(), 2u);
    EXPECT_TRUE(colours.contains(Rgba{240, 240, 240, 255}));
    read.push_back(*p);
  }
  EXPECT_NE(read[0].rgba, read[1].rgba);
}

// The header of a PNG of `width` × `height` and nothing after it.
std::vector<std::uint8_t> HeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = AvatarPng(1);
  png.resize(8 + 4 + 4 + 4 + 4 + 5 + 4);  // the signature and the IHDR chunk
  for (int i = 0; i < 4; ++i) {
    png[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return png;
}

struct BadCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
};

class BadPictures : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPictures, AreRefused) { EXPECT_FALSE(DecodePng(GetParam().bytes).has_value()) << GetParam().what; }

std::vector<BadCase> BadCases() {
  std::vector<std::uint8_t> truncated = AvatarPng(1);
  truncated.resize(truncated.size() / 2);
  std::vector<std::uint8_t> damaged = AvatarPng(1);
  for (std::size_t i = 40; i < damaged.size(); ++i) damaged[i] ^= 0x5a;
  return {{"nothing", {}},
          {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
          {"cut off halfway", truncated},
          {"damaged after its header", damaged},
          {"a header alone", HeaderOnly(kAvatarPixels, kAvatarPixels)},
          {"wider than any picture shown", HeaderOnly(kLargestPicture + 1, 8)},
          {"taller than any picture shown", HeaderOnly(8, 1u << 30)}};
}

INSTANTIATE_TEST_SUITE_P(Bytes, BadPictures, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace chicane::games
