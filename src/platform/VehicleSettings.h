#pragma once
// The vehicle controller's global steering settings of one Device, read by the dashboard
// input panel each physics step. Reached through Services; the physics installs it.

namespace chicane {

class VehicleSettings {
 public:
  bool steeringWheel = false;          // steer from the on-screen wheel (axis "SteeringWheel")
  bool accelerometerSteering = false;  // steer by tilting the device (axis "Tilt")
};

}  // namespace chicane
