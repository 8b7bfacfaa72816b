#pragma once
// The on-screen driving controls, bound to one vehicle controller. Each physics step, while
// the bound car accepts control, it feeds the car from the virtual inputs: steering from the
// axis the Device's VehicleSettings choose ("Horizontal", "SteeringWheel" or "Tilt"),
// throttle from "Vertical" above zero, brake from "Vertical" below zero, handbrake from the
// button "Handbrake".
// Implemented in physics/DashboardInput.cpp, beside the physics world that does its work.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/VehicleController.h"

namespace chicane {

class DashboardInput : public Component {
 public:
  Ref<VehicleController> vehicle;

  static void Fields(auto& f) { f.Field("vehicle", &DashboardInput::vehicle); }

  void SetVehicle(VehicleController* controller) { vehicle = controller; }
  [[nodiscard]] VehicleController* boundVehicle() const { return vehicle.get(); }

 protected:
  void FixedUpdate() override;
};

}  // namespace chicane
