#pragma once
// The HUD's pictures of the armed cars' weapons, by sprite name: "Weapons/Gun" (the gun that
// knocks its target back), "Weapons/MineLayer" (a mine) and "Weapons/Twister" (a whirl, for
// the gun that spins its target). Light shapes on a see-through ground, each in a colour of
// its own, so that the weapon in hand is told apart at a glance over the HUD's panel.

#include <optional>
#include <string_view>

#include "front/SpritePictures.h"

namespace chicane::app {

// Nothing for a name that is no weapon's.
[[nodiscard]] std::optional<front::SpritePixels> WeaponIcon(std::string_view name);

}  // namespace chicane::app
