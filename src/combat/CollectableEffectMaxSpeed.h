#pragma once
// A pickup that multiplies a car's top speed for `lifetime` seconds: above 1 a boost, below 1
// a slow-down. The change runs on the car (TopSpeedEffects), so the pickup goes at once.

#include "combat/CollectableEffect.h"
#include "platform/Ref.h"

namespace chicane {

class CollectableEffectMaxSpeed : public CollectableEffect {
 public:
  float maxSpeedMultiplier = 1;
  float lifetime = 5;     // seconds
  Ref<GameObject> car;    // the car it acted on
  float oldMaxSpeed = 0;  // km/h, the car's top speed just before

  static void Fields(auto& f) {
    CollectableEffect::Fields(f);
    f.Field("maxSpeedMultiplier", &CollectableEffectMaxSpeed::maxSpeedMultiplier);
    f.Field("lifetime", &CollectableEffectMaxSpeed::lifetime);
  }

  [[nodiscard]] CollectableType GetCollectableType() const override { return CollectableType::PowerUp; }
  void Hit(GameObject& car) override;
};

}  // namespace chicane
