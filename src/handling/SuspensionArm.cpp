/*
 * Turns an arm by how far its wheel has travelled from a reference height, taken once in Start or
 * in the first physics step where the wheel is simulated.
 */
#include "handling/SuspensionArm.h"

#include "platform/Transform.h"
#include "platform/WheelCollider.h"

namespace chicane {

// With no wheel it returns the reference itself, so the travel difference is 0 and the angle is
// just −offsetAngle.
float SuspensionArm::WheelTravel() const {
  const WheelCollider* w = wheel.get();
  if (!w) return originalTravelPosition;
  Vector3 position;
  Quaternion rotation;
  w->GetWorldPose(position, rotation);
  return w->transform().InverseTransformPoint(position).y;
}

float SuspensionArm::ArmAngle(float travel) const {
  return (travel - originalTravelPosition) * angleFactor - offsetAngle;
}

void SuspensionArm::TakeStartTravel() {
  const WheelCollider* w = wheel.get();
  // Leaves the flag unset, so FixedUpdate tries again.
  if (w && !w->simulated()) return;
  originalTravelPosition = WheelTravel();
  startTravelTaken_ = true;
}

void SuspensionArm::Start() {
  originalRotation = transform().localRotation().EulerAngles();
  TakeStartTravel();
}

void SuspensionArm::FixedUpdate() {
  if (!startTravelTaken_) TakeStartTravel();
  // Built from the starting rotation each time, so the angles do not add up from step to step.
  transform().SetLocalRotation(Quaternion::Euler(originalRotation) *
                               Quaternion::AngleAxis(ArmAngle(WheelTravel()), Vector3::Up()));
}

}  // namespace chicane
