/*
 * Answers a hit with one impulse on the car's body, logs the speed read on either side of it, then
 * ends the projectile everywhere.
 */
#include "combat/BulletEffectSlowDown.h"

#include "combat/CarLabel.h"
#include "combat/Decimals.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"

namespace chicane {

void BulletEffectSlowDown::Hit(GameObject& car) {
  if (auto* body = car.GetComponent<Rigidbody>()) {
    const float before = body->velocity().Magnitude();
    body->AddForce(car.transform().forward() * -impact, ForceMode::Impulse);
    runtime().log().Write("Effect: " + CarLabel(car) + " knocked back by " + gameObject().name + ", speed " +
                          Decimals(before, 1) + " -> " + Decimals(body->velocity().Magnitude(), 1) + " m/s");
  }
  // Outside the check above, so a car without a Rigidbody still uses the projectile up.
  PreFinish();
}

void BulletEffectSlowDown::Finish() {
  if (BeginFinish()) ExplodeAndEnd();
}

}  // namespace chicane
