#pragma once
// The top-speed changes running on one car, kept by the car rather than by the pickups that
// started them, so that they end right however they overlap and whatever becomes of the
// pickups: the car's own top speed is taken once, when the first change starts; while changes
// run the top speed is that base times every running multiplier; when the last one ends the
// base comes back. Counted down by physics steps on the device that drives the car.

#include <vector>

#include "platform/Component.h"

namespace chicane {

class BasicCarController;
class GameObject;

class TopSpeedEffects : public Component {
 public:
  // The car's own, adding it when the car has none yet; nullptr for a car without a basic
  // car controller, whose top speed nothing here can change.
  [[nodiscard]] static TopSpeedEffects* On(GameObject& car);

  // Multiplies the top speed by `multiplier` for `seconds`.
  void Add(float multiplier, float seconds);

  [[nodiscard]] bool running() const { return !effects_.empty(); }
  // km/h: the top speed without any change; meaningful while one runs.
  [[nodiscard]] float baseSpeed() const { return baseSpeed_; }

 protected:
  void FixedUpdate() override;

 private:
  struct Effect {
    float multiplier;
    float secondsLeft;
  };
  void Apply();

  BasicCarController* controller_ = nullptr;
  std::vector<Effect> effects_;
  float baseSpeed_ = 0;
};

}  // namespace chicane
