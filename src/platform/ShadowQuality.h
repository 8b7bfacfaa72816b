#pragma once
// How the world's shadows are drawn. The settings menu sets it on the Device; a painter that
// cannot draw shadows draws none.

#include <cstdint>

namespace chicane {

enum class ShadowQuality { Disable, HardOnly };

// The stored shadows setting: 1 means on; absent, 0, 2 or anything else means off.
[[nodiscard]] constexpr ShadowQuality ShadowQualityFromSetting(std::int32_t stored) {
  return stored == 1 ? ShadowQuality::HardOnly : ShadowQuality::Disable;
}

}  // namespace chicane
