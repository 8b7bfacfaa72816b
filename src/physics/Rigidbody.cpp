/*
 * Gathers what game code asks of a body: new velocities are stored with a changed flag, forces and
 * torques add up in pending sums.
 */
#include "platform/Rigidbody.h"

#include "platform/PhysicsWorld.h"
#include "platform/Runtime.h"

namespace chicane {

void Rigidbody::SetVelocity(Vector3 v) {
  velocity_ = v;
  velocityChanged_ = true;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  angularVelocity_ = w;
  angularVelocityChanged_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    // Scaled by mass to join the forces: 2 m/s² on 1000 kg adds 2000 N.
    case ForceMode::Acceleration: pendingForce_ += force * mass; break;
    // Changes the stored velocity at once, so a second impulse builds on the first. The mass must
    // not be zero.
    case ForceMode::Impulse: SetVelocity(velocity_ + force / mass); break;
    case ForceMode::VelocityChange: SetVelocity(velocity_ + force); break;
  }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    // Turning this into a torque takes the inertia, not the mass, so it has a sum of its own.
    case ForceMode::Acceleration: pendingAngularAccel_ += torque; break;
    case ForceMode::Impulse: pendingTorqueImpulse_ += torque; break;
    case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity_ + torque); break;
  }
}

void Rigidbody::OnEnable() {
  if (auto* world = runtime().services().Find<IPhysicsWorld>()) world->Add(*this);
}

void Rigidbody::OnDisable() {
  if (auto* world = runtime().services().Find<IPhysicsWorld>()) world->Remove(*this);
}

}  // namespace chicane
