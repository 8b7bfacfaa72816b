#pragma once
// One wheel of a vehicle: its object is the suspension mount, and the wheel hangs below it by
// up to `suspensionDistance`. The vehicle controller sets the wheel's commands each physics
// step; the physics world writes back the contact and the pose. A disabled wheel collider has
// no physics: the vehicle drives on the wheels that remain, and a vehicle with none is moved
// from outside (see Rigidbody::kinematicNow).
// Implemented in physics/WheelCollider.cpp, beside the physics world that does its work.

#include "platform/Component.h"
#include "platform/Math.h"

namespace chicane {

class WheelCollider : public Component {
 public:
  float radius = 0.33f;               // metres
  float suspensionDistance = 0.25f;   // metres of travel below the mount
  float suspensionStiffness = 30;     // spring rate per unit of the car's mass (1/s²)
  float suspensionDamping = 3;        // damping per unit of the car's mass (1/s)
  float friction = 1.4f;              // tyre grip: friction coefficient against the road

  // Commands, written by the vehicle controller before each physics step.
  float motorForce = 0;   // newtons at the contact patch, positive forward
  float brakeForce = 0;   // newtons
  float steerAngle = 0;   // degrees, positive to the right

  static void Fields(auto& f) {
    f.Field("radius", &WheelCollider::radius);
    f.Field("suspensionDistance", &WheelCollider::suspensionDistance);
    f.Field("suspensionStiffness", &WheelCollider::suspensionStiffness);
    f.Field("suspensionDamping", &WheelCollider::suspensionDamping);
    f.Field("friction", &WheelCollider::friction);
  }

  [[nodiscard]] bool isGrounded() const { return grounded_; }
  // Metres the wheel hangs below its mount: 0 fully compressed, suspensionDistance fully out.
  [[nodiscard]] float suspensionTravel() const { return travel_; }
  // Revolutions per minute, positive rolling forward.
  [[nodiscard]] float rpm() const { return rpm_; }
  // The wheel's centre and rotation (steering and spin) in the world; the mount's pose while
  // the wheel has no physics.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  // The physics world has placed the wheel: its pose is no longer the mount's.
  [[nodiscard]] bool simulated() const { return simulated_; }

 private:
  friend class BulletWorld;

  bool simulated_ = false;
  bool grounded_ = false;
  float travel_ = 0;
  float rpm_ = 0;
  Vector3 worldPosition_;
  Quaternion worldRotation_;
};

}  // namespace chicane
