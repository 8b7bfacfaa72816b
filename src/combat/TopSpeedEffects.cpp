/*
 * Scales a car's top speed for a limited time by setting it on the car's BasicCarController. On()
 * has to come first, as it hands over the controller that Add() needs. Apply() then works the
 * speed out anew whenever the list of changes grows or shrinks.
 */
#include "combat/TopSpeedEffects.h"

#include "combat/CarLabel.h"
#include "combat/Decimals.h"
#include "platform/BasicCarController.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"

namespace chicane {

TopSpeedEffects* TopSpeedEffects::On(GameObject& car) {
  auto* controller = car.GetComponent<BasicCarController>();
  if (!controller) return nullptr;
  auto* effects = car.GetComponent<TopSpeedEffects>();
  if (!effects) effects = &car.AddComponent<TopSpeedEffects>();
  effects->controller_ = controller;
  return effects;
}

void TopSpeedEffects::Add(float multiplier, float seconds) {
  if (!controller_) return;
  // A later change must not take it again: the controller then holds the multiplied speed.
  if (effects_.empty()) baseSpeed_ = controller_->MaxSpeed();
  effects_.push_back({multiplier, seconds});
  Apply();
}

void TopSpeedEffects::FixedUpdate() {
  if (effects_.empty()) return;
  const float dt = runtime().time().fixedDeltaTime;
  for (Effect& e : effects_) e.secondsLeft -= dt;
  const auto ended = std::erase_if(effects_, [](const Effect& e) { return e.secondsLeft <= 0; });
  if (ended == 0) return;
  Apply();
  if (effects_.empty()) {
    runtime().log().Write("Effect ended: " + CarLabel(gameObject()) + " top speed back to " +
                          Decimals(controller_->MaxSpeed(), 0) + " km/h");
  }
}

void TopSpeedEffects::Apply() {
  float speed = baseSpeed_;
  // Base 100 with 1.5 and 2 gives 300, then 200 once the 1.5 ends.
  for (const Effect& e : effects_) speed *= e.multiplier;
  controller_->SetMaxSpeed(speed);
}

}  // namespace chicane
