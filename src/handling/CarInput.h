#pragma once
// The driver's input for a car on the basic car controller: each physics step it reads the
// virtual axes "Horizontal" (steering) and "Vertical" (throttle, and brake or reverse below
// 0), hands them to the controller's move, and rights the car when it lies upside down and
// still, or while the player holds "Fire3".
//
// The input is the local player's, so it drives the local player's own car only: a copy of
// another device's car follows its owner's stream and is never driven or righted here, and
// a car under the computer driver (a bot, which the master drives) is left to it. Like every
// driver, it writes nothing while the car's control is off, so no car moves before the start
// signal.

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class BasicCarController;

class CarInput : public Component {
 public:
  BasicCarController* car = nullptr;  // on the same object, looked up when created
  float Steer = 0;      // −1 (left) to 1 (right)
  float Accell = 0;     // −1 (brake, reverse) to 1 (full throttle)
  float Handbrake = 0;  // 0 to 1; set by others, never by this component
  bool controlable = true;  // false: the axes are not read and the last values go on acting

  static void Fields(auto& f) {
    f.Field("Steer", &CarInput::Steer);
    f.Field("Accell", &CarInput::Accell);
    f.Field("Handbrake", &CarInput::Handbrake);
    f.Field("controlable", &CarInput::controlable);
  }

  virtual void GetInput();
  virtual void ApplyInput();

  // At rest (under 0.1 m/s) with the car's up axis below the horizontal.
  [[nodiscard]] bool Flipped() const;
  // Roll back to 0, pitch and heading kept, at once and where the car is.
  void Unflip();
  // This device's player drives this car: it is not a copy and no computer drives it.
  [[nodiscard]] bool DrivenHere() const;

 protected:
  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace chicane
