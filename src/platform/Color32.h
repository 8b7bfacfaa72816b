#pragma once
// A colour of four 8-bit channels, as interface code computes with it: conversions to and
// from the float colour that images and labels hold, and the per-channel interpolation whose
// rounding down makes a fade land on whole steps.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Math.h"

namespace chicane {

struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;

  // Each channel of `from` moved towards `to` by `t` in [0, 1] (clamped), rounded down.
  [[nodiscard]] static constexpr Color32 Lerp(Color32 from, Color32 to, float t) {
    const float k = std::clamp(t, 0.0f, 1.0f);
    const auto channel = [k](std::uint8_t c, std::uint8_t target) {
      // c + (target − c)·k lies in [0, 255], so truncation is rounding down.
      return static_cast<std::uint8_t>(static_cast<float>(c) + (static_cast<float>(target) - c) * k);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
  }
};

// To the nearest 8-bit step, each channel clamped into [0, 1] first.
[[nodiscard]] inline Color32 ToColor32(Color c) {
  const auto channel = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

[[nodiscard]] constexpr Color ToColor(Color32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace chicane
