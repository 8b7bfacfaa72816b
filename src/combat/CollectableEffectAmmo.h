#pragma once
// A pickup that refills the collecting car's weapons: the one named `weapon`, or every one.

#include <cstdint>
#include <string>

#include "combat/CollectableEffect.h"

namespace chicane {

class CollectableEffectAmmo : public CollectableEffect {
 public:
  std::string weapon;         // the name of the weapon's object; empty: every weapon
  std::int32_t ammount = 1;   // negative: fill to the maximum

  static void Fields(auto& f) {
    CollectableEffect::Fields(f);
    f.Field("weapon", &CollectableEffectAmmo::weapon);
    f.Field("ammount", &CollectableEffectAmmo::ammount);
  }

  [[nodiscard]] CollectableType GetCollectableType() const override { return CollectableType::Ammo; }
  void Hit(GameObject& car) override;
};

}  // namespace chicane
