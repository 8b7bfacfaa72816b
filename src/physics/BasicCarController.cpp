/*
 * Forwards driving commands to the VehicleController on the same object, looked up again at each
 * call. Without one, commands do nothing and the speed queries return 0.
 */
#include "platform/BasicCarController.h"

#include <algorithm>

#include "platform/VehicleController.h"

namespace chicane {

VehicleController* BasicCarController::vehicle() const { return GetComponent<VehicleController>(); }

void BasicCarController::Move(float steering, float accel, float footbrake, float handbrake) {
  VehicleController* car = vehicle();
  if (!car) return;
  car->steerInput = std::clamp(steering, -1.0f, 1.0f);
  car->throttleInput = std::clamp(accel, 0.0f, 1.0f);
  // The foot brake comes in as a negative number, -1 being full: -0.4 gives a brake input of 0.4,
  // and a positive value gives none.
  car->brakeInput = -std::clamp(footbrake, -1.0f, 0.0f);
  car->handbrakeInput = std::clamp(handbrake, 0.0f, 1.0f);
}

float BasicCarController::MaxSpeed() const {
  const VehicleController* car = vehicle();
  return car ? car->topSpeed : 0.0f;
}

void BasicCarController::SetMaxSpeed(float kmh) {
  if (VehicleController* car = vehicle()) car->topSpeed = std::max(0.0f, kmh);
}

float BasicCarController::CurrentSpeed() const {
  const VehicleController* car = vehicle();
  return car ? car->speed() : 0.0f;
}

}  // namespace chicane
