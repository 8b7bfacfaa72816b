#pragma once
// A projectile that knocks the car it hits back: an impulse against the car's heading, then
// its end with an explosion.

#include "combat/BulletEffect.h"
#include "platform/FieldSchema.h"

namespace chicane {

class BulletEffectSlowDown : public BulletEffect {
 public:
  float impact = 5000;  // newton seconds, against the car's forward axis

  static void Fields(auto& f) { f.Field("impact", &BulletEffectSlowDown::impact); }

  void Hit(GameObject& car) override;
  void Finish() override;
};

}  // namespace chicane
