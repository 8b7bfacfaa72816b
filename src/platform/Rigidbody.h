#pragma once
// A body moved by the physics world. Its state lives here, so game code reads and changes it
// without knowing the physics engine: the world takes the changes before each physics step and
// writes the results back after it. Velocity changes and impulses show in velocity() at once;
// forces act over the next physics step.
// Implemented in physics/Rigidbody.cpp, beside the physics world that does its work.

#include "platform/Component.h"
#include "platform/Math.h"

namespace chicane {

// Metres per second squared, downwards, on every body that uses gravity.
inline constexpr float kGravity = 9.81f;

// How AddForce and AddTorque read their argument.
enum class ForceMode {
  Force = 0,           // newtons (newton metres), spread over the next physics step
  Acceleration = 1,    // metres per second squared, over the next step, whatever the mass
  Impulse = 2,         // newton seconds: momentum, applied at once
  VelocityChange = 3,  // metres per second (radians per second), applied at once
};

class Rigidbody : public Component {
 public:
  float mass = 1;            // kilograms
  float drag = 0;            // linear damping, fraction of velocity lost per second
  float angularDrag = 0.05f; // angular damping, fraction per second
  bool useGravity = true;
  // A kinematic body is placed by whoever moves its node; it pushes others and is not pushed.
  bool isKinematic = false;
  bool freezeRotation = false;  // no rotation from contacts or torques

  static void Fields(auto& f) {
    f.Field("mass", &Rigidbody::mass);
    f.Field("drag", &Rigidbody::drag);
    f.Field("angularDrag", &Rigidbody::angularDrag);
    f.Field("useGravity", &Rigidbody::useGravity);
    f.Field("isKinematic", &Rigidbody::isKinematic);
    f.Field("freezeRotation", &Rigidbody::freezeRotation);
  }

  // Metres per second, world axes.
  [[nodiscard]] Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 v);
  // Radians per second about world axes.
  [[nodiscard]] Vector3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vector3 w);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // True while the physics world moves this body only from its node: set by isKinematic or by
  // a vehicle whose wheels are all off (a copy of another device's car).
  [[nodiscard]] bool kinematicNow() const { return kinematicNow_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class BulletWorld;

  Vector3 velocity_;
  Vector3 angularVelocity_;
  bool velocityChanged_ = false;
  bool angularVelocityChanged_ = false;
  Vector3 pendingForce_;          // newtons, for the next step
  Vector3 pendingTorque_;         // newton metres, for the next step
  Vector3 pendingAngularAccel_;   // radians per second squared, for the next step
  Vector3 pendingTorqueImpulse_;  // needs the inertia, which only the world knows
  bool kinematicNow_ = false;
};

}  // namespace chicane
