#include "app/WeaponIcons.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace chicane::app {

namespace {

constexpr int kWeaponIconSide = 64;

// Whether the point (x, y), both from 0 to 1 across the picture from its top left, is on
// the weapon's shape.
using WeaponShape = bool (*)(float x, float y);

bool InWeaponBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// A pistol side on, muzzle to the right: barrel, slide and a grip slanting back.
bool GunShape(float x, float y) {
  const bool barrel = InWeaponBox(x, y, 0.12f, 0.32f, 0.9f, 0.46f);
  const bool frame = InWeaponBox(x, y, 0.12f, 0.46f, 0.5f, 0.56f);
  const float gripX = x + (y - 0.56f) * 0.35f;
  const bool grip = y >= 0.56f && y < 0.86f && gripX >= 0.14f && gripX < 0.32f;
  const bool guard = std::abs(std::hypot(x - 0.4f, y - 0.58f) - 0.08f) < 0.025f && y > 0.56f;
  return barrel || frame || grip || guard;
}

// A round mine with eight studded spikes round its rim.
bool MineShape(float x, float y) {
  const float dx = x - 0.5f, dy = y - 0.5f;
  if (std::hypot(dx, dy) < 0.26f) return true;
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 4;
    const float along = dx * std::cos(a) + dy * std::sin(a), across = -dx * std::sin(a) + dy * std::cos(a);
    if (along > 0 && along < 0.34f && std::abs(across) < 0.03f) return true;
    if (std::hypot(along - 0.36f, across) < 0.06f) return true;
  }
  return false;
}

// Two arms whirling out from the middle.
bool WhirlShape(float x, float y) {
  const float dx = x - 0.5f, dy = y - 0.5f;
  const float r = std::hypot(dx, dy);
  if (r < 0.06f) return true;
  if (r > 0.44f) return false;
  const float turn = std::atan2(dy, dx) - r * 14;
  const float arm = std::remainder(turn, std::numbers::pi_v<float>);
  return std::abs(arm) < 0.45f;
}

front::SpritePixels DrawWeapon(WeaponShape shape, std::array<std::uint8_t, 3> colour) {
  front::SpritePixels picture{kWeaponIconSide, kWeaponIconSide, {}};
  picture.rgba.reserve(static_cast<std::size_t>(kWeaponIconSide * kWeaponIconSide) * 4);
  for (int y = 0; y < kWeaponIconSide; ++y) {
    for (int x = 0; x < kWeaponIconSide; ++x) {
      const float px = (static_cast<float>(x) + 0.5f) / kWeaponIconSide;
      const float py = (static_cast<float>(y) + 0.5f) / kWeaponIconSide;
      const bool on = shape(px, py);
      picture.rgba.insert(picture.rgba.end(), {colour[0], colour[1], colour[2], static_cast<std::uint8_t>(on ? 255 : 0)});
    }
  }
  return picture;
}

}  // namespace

std::optional<front::SpritePixels> WeaponIcon(std::string_view name) {
  if (name == "Weapons/Gun") return DrawWeapon(GunShape, {226, 230, 238});
  if (name == "Weapons/MineLayer") return DrawWeapon(MineShape, {242, 128, 48});
  if (name == "Weapons/Twister") return DrawWeapon(WhirlShape, {96, 214, 242});
  return std::nullopt;
}

}  // namespace chicane::app
