#pragma once
// The simple controller of a car: one move operation and a top speed. It drives the vehicle
// controller of the same object, so both always agree on what the car does and how fast it
// may go.
// Implemented in physics/BasicCarController.cpp, beside the physics world that does its work.

#include "platform/Component.h"

namespace chicane {

class VehicleController;

class BasicCarController : public Component {
 public:
  // steering −1..1; accel 0..1 throttle; footbrake −1..0 brake (and reverse once stopped);
  // handbrake 0..1. Values outside are clamped, so one axis can feed accel and footbrake.
  void Move(float steering, float accel, float footbrake, float handbrake);

  // km/h; the vehicle controller's top speed.
  [[nodiscard]] float MaxSpeed() const;
  void SetMaxSpeed(float kmh);
  // km/h.
  [[nodiscard]] float CurrentSpeed() const;

 private:
  [[nodiscard]] VehicleController* vehicle() const;
};

}  // namespace chicane
