/*
 * Reports a wheel's pose: the simulated one once it is marked as such, until then the node's own.
 */
#include "platform/WheelCollider.h"

#include "platform/Transform.h"

namespace chicane {

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  if (simulated_) {
    position = worldPosition_;
    rotation = worldRotation_;
  } else {
    position = transform().position();
    rotation = transform().rotation();
  }
}

}  // namespace chicane
