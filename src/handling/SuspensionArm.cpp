#include "handling/SuspensionArm.h"

#include "platform/Transform.h"
#include "platform/WheelCollider.h"

namespace chicane {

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

void SuspensionArm::Start() {
  originalRotation = transform().localRotation().EulerAngles();
  originalTravelPosition = WheelTravel();
}

void SuspensionArm::FixedUpdate() {
  transform().SetLocalRotation(Quaternion::Euler(originalRotation) *
                               Quaternion::AngleAxis(ArmAngle(WheelTravel()), Vector3::Up()));
}

}  // namespace chicane
