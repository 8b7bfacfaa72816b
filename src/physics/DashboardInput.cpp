/*
 * Turns the player's input into a car's controls on each physics step, and shows that car's speed
 * on a label.
 */
#include "platform/DashboardInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Runtime.h"
#include "platform/VehicleController.h"
#include "platform/VehicleSettings.h"

namespace chicane {

void DashboardInput::FixedUpdate() {
  VehicleController* car = vehicle.get();
  if (!car || !car->canControl) return;
  const Input& input = runtime().input();
  const VehicleSettings* settings = runtime().services().Find<VehicleSettings>();
  const char* steering = "Horizontal";
  // The steering wheel wins when both settings are on; without settings the plain axis steers.
  if (settings && settings->steeringWheel) steering = "SteeringWheel";
  else if (settings && settings->accelerometerSteering) steering = "Tilt";
  const float vertical = std::clamp(input.GetAxis("Vertical"), -1.0f, 1.0f);
  car->steerInput = std::clamp(input.GetAxis(steering), -1.0f, 1.0f);
  // One axis works both pedals: -0.6 gives throttle 0 and brake 0.6, so the two are never pressed
  // together here.
  car->throttleInput = std::max(vertical, 0.0f);
  car->brakeInput = std::max(-vertical, 0.0f);
  car->handbrakeInput = input.GetButton("Handbrake") ? 1.0f : 0.0f;
}

void DashboardInput::Update() {
  const VehicleController* car = vehicle.get();
  if (!speedLabel || !car) return;
  const int speed = static_cast<int>(std::lround(car->speed()));
  // The text is built again only when the rounded figure changes.
  if (speed == shownSpeed_) return;
  shownSpeed_ = speed;
  speedLabel->text = std::to_string(speed) + " km/h";
}

}  // namespace chicane
