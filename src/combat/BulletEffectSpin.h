#pragma once
// A projectile that spins the car it hits about the car's own vertical axis for a while, then
// ends with an explosion. The spin is a torque over `rotationTime`: with the defaults a
// 1200 kg car turns at about one radian per second, which a driver can catch.

#include "combat/BulletEffect.h"
#include "platform/FieldSchema.h"
#include "platform/Ref.h"

namespace chicane {

class BulletEffectSpin : public BulletEffect {
 public:
  float impact = 5000;        // newton metres about the car's up axis
  float rotationTime = 0.5f;  // seconds of torque left
  Ref<GameObject> car;        // the car being spun; empty until a hit

  static void Fields(auto& f) {
    f.Field("impact", &BulletEffectSpin::impact);
    f.Field("rotationTime", &BulletEffectSpin::rotationTime);
  }

  void Hit(GameObject& car) override;
  void Finish() override;

 protected:
  void FixedUpdate() override;
};

}  // namespace chicane
