#pragma once
// The on-screen driving controls, bound to one vehicle controller. Each physics step, while
// the bound car accepts control, it feeds the car from the virtual inputs: steering from the
// axis the Device's VehicleSettings choose ("Horizontal", "SteeringWheel" or "Tilt"),
// throttle from "Vertical" above zero, brake from "Vertical" below zero, handbrake from the
// button "Handbrake". Its speedometer, when the scene gives it one, shows the bound car's
// speed every frame, whether or not the car accepts control, so the grid shows 0 km/h.
// Implemented in physics/DashboardInput.cpp, beside the physics world that does its work.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TextLabel.h"
#include "platform/VehicleController.h"

namespace chicane {

class DashboardInput : public Component {
 public:
  Ref<VehicleController> vehicle;
  TextLabel* speedLabel = nullptr;  // the HUD's speedometer, "N km/h"

  static void Fields(auto& f) {
    f.Field("vehicle", &DashboardInput::vehicle);
    f.Field("speedLabel", &DashboardInput::speedLabel);
  }

  void SetVehicle(VehicleController* controller) { vehicle = controller; }
  [[nodiscard]] VehicleController* boundVehicle() const { return vehicle.get(); }

 protected:
  void FixedUpdate() override;
  void Update() override;

 private:
  int shownSpeed_ = -1;  // km/h last written, so that an unchanged speed writes nothing
};

}  // namespace chicane
