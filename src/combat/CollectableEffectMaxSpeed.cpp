/*
 * Passes the multiplier and its duration to the car's TopSpeedEffects and then removes the pickup
 * on every device, whether or not the car could be changed.
 */
#include "combat/CollectableEffectMaxSpeed.h"

#include "combat/CarLabel.h"
#include "combat/Decimals.h"
#include "combat/TopSpeedEffects.h"
#include "platform/BasicCarController.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"

namespace chicane {

void CollectableEffectMaxSpeed::Hit(GameObject& target) {
  car = &target;
  // A car without a basic car controller has no top speed to change.
  if (TopSpeedEffects* effects = TopSpeedEffects::On(target)) {
    const auto* controller = target.GetComponent<BasicCarController>();
    // Must be read before Add, because the same MaxSpeed() call gives the changed value for the
    // log afterwards.
    oldMaxSpeed = controller->MaxSpeed();
    effects->Add(maxSpeedMultiplier, lifetime);
    runtime().log().Write("Effect: " + CarLabel(target) + " top speed " + Decimals(oldMaxSpeed, 0) + " -> " +
                          Decimals(controller->MaxSpeed(), 0) + " km/h for " + Decimals(lifetime, 1) + " s by " +
                          gameObject().name);
  }
  PreFinish();
}

}  // namespace chicane
