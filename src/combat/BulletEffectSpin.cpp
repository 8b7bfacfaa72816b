/*
 * Spreads a hit over physics steps: Hit just remembers the car, and FixedUpdate applies torque to
 * it until rotationTime is used up, then ends the projectile on every device through PreFinish.
 */
#include "combat/BulletEffectSpin.h"

#include "combat/CarLabel.h"
#include "combat/Decimals.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"

namespace chicane {

void BulletEffectSpin::Hit(GameObject& target) {
  car = &target;
  const auto* body = target.GetComponent<Rigidbody>();
  runtime().log().Write("Effect: " + CarLabel(target) + " spun by " + gameObject().name + ", speed " +
                        Decimals(body ? body->velocity().Magnitude() : 0.0f, 1) + " m/s");
}

void BulletEffectSpin::FixedUpdate() {
  GameObject* spun = car.get();
  // A car that is gone is spun no more; the projectile then ends by its lifetime.
  if (!spun || finished()) return;
  auto* body = spun->GetComponent<Rigidbody>();
  // A car without a Rigidbody skips the countdown, so the projectile ends at the first step after
  // the hit.
  if (rotationTime > 0 && body) {
    body->AddTorque(spun->transform().up() * impact, ForceMode::Force);
    // With 0.5 s and a step of 0.02 s, about 25 steps apply torque.
    rotationTime -= runtime().time().fixedDeltaTime;
    return;
  }
  if (body) {
    runtime().log().Write("Effect: " + CarLabel(*spun) + " spins at " + Decimals(body->angularVelocity().Magnitude(), 2) +
                          " rad/s");
  }
  PreFinish();
}

void BulletEffectSpin::Finish() {
  if (BeginFinish()) ExplodeAndEnd();
}

}  // namespace chicane
