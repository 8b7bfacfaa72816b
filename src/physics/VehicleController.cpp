/*
 * Turns a car's steering, throttle and brake inputs into a steer angle, motor force and brake
 * force for each wheel. EngineStep does this in a fixed order: it measures the speed, runs the
 * hooks, reads the inputs and then writes to the wheel colliders. It moves nothing itself; apart
 * from the wheel values it only adds downforce to the body. Missing wheels and a missing body are
 * tolerated throughout.
 */
#include "platform/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "platform/VehicleRules.h"
#include "platform/WheelCollider.h"

namespace chicane {

namespace {
// Below this forward speed (m/s) a held brake, without throttle or handbrake, backs the car up.
constexpr float kReverseBelow = 0.5f;
// Brake that stands in for rolling resistance, as a share of the full brake.
constexpr float kRollingBrake = 0.01f;
}  // namespace

Transform* VehicleController::wheelNode(WheelPosition wheel) const {
  switch (wheel) {
    case WheelPosition::FrontLeft: return frontLeftWheel;
    case WheelPosition::FrontRight: return frontRightWheel;
    case WheelPosition::RearLeft: return rearLeftWheel;
    case WheelPosition::RearRight: return rearRightWheel;
  }
  return nullptr;
}

WheelCollider* VehicleController::wheelCollider(WheelPosition wheel) const {
  return colliders()[static_cast<std::size_t>(wheel)];
}

// The order must match the values of WheelPosition, which index this array, and the front pair
// must come first, as EngineStep takes indices below 2 as front.
std::array<WheelCollider*, 4> VehicleController::colliders() const {
  return {frontLeftCollider, frontRightCollider, rearLeftCollider, rearRightCollider};
}

Rigidbody* VehicleController::body() const { return GetComponent<Rigidbody>(); }

// Signed, so negative when rolling backwards, unlike speed_, which also counts sideways and
// vertical movement.
float VehicleController::forwardSpeed() const {
  const Rigidbody* rb = body();
  return rb ? Dot(rb->velocity(), transform().forward()) : 0.0f;
}

bool VehicleController::IsFlipped() const {
  const Rigidbody* rb = body();
  // The namespace is needed: the member of the same name would otherwise hide the free function.
  return chicane::IsFlipped(transform().up(), rb ? rb->velocity() : Vector3::Zero());
}

// Averages over the wheels that exist; a car with none has grip 0, which callers must allow for
// before dividing.
float VehicleController::grip() const {
  float sum = 0;
  int count = 0;
  for (const WheelCollider* wheel : colliders()) {
    if (!wheel) continue;
    sum += wheel->friction;
    ++count;
  }
  return count ? sum / static_cast<float>(count) : 0.0f;
}

void VehicleController::OnEngineStep(Component& owner,
                                     std::function<void(VehicleController&, float metresPerSecond)> step) {
  engineHooks_.push_back({&owner, std::move(step)});
}

void VehicleController::EngineStep() {
  Rigidbody* rb = body();
  const Vector3 velocity = rb ? rb->velocity() : Vector3::Zero();
  const float metresPerSecond = velocity.Magnitude();
  speed_ = metresPerSecond * 3.6f;
  // Cleared before the loop, not inside it, so that the indices stay valid while hooks run.
  std::erase_if(engineHooks_, [](const EngineHook& hook) { return !hook.owner; });
  for (std::size_t i = 0; i < engineHooks_.size(); ++i) {
    // A hook may add another; the copy keeps this call safe when the vector grows.
    auto step = engineHooks_[i].step;
    // Asked again because an earlier hook in this same loop may have removed the owner.
    if (engineHooks_[i].owner) step(*this, metresPerSecond);
  }

  // The inputs are read only from here on, so a hook can still change them for this step.
  const float forwardKmh = forwardSpeed() * 3.6f;
  const float steer = SteerAngle(steerInput, speed_, topSpeed, maxSteerAngle, highSpeedSteerAngle);
  const float throttle = std::clamp(throttleInput, 0.0f, 1.0f);
  const float brake = std::clamp(brakeInput, 0.0f, 1.0f);
  const float handbrake = std::clamp(handbrakeInput, 0.0f, 1.0f);
  // At 30 km/h a held brake slows the car; below 1.8 km/h it becomes the throttle for reverse, and
  // the foot brake is let go so as not to work against the drive.
  const bool reversing = brake > 0.05f && throttle < 0.05f && handbrake < 0.05f && forwardKmh < kReverseBelow * 3.6f;

  float drive = DriveForce(throttle, forwardKmh, topSpeed, motorForce);
  // The speed is negated so that the same rule limits backward travel, with half the motor force.
  if (reversing) drive = -DriveForce(brake, -forwardKmh, reverseTopSpeed, motorForce * 0.5f);
  const float footBrake = reversing ? 0.0f : brake;
  const float rolling = (throttle < 0.05f && brake < 0.05f) ? kRollingBrake : 0.0f;

  const auto wheels = colliders();
  int driven = 0;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const bool front = i < 2;
    // With rear drive the right-hand comparison is false, so the wheels that are not front match.
    if (wheels[i] && (driveType == DriveType::AllWheels || front == (driveType == DriveType::FrontWheels))) ++driven;
  }
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* wheel = wheels[i];
    if (!wheel) continue;
    const bool front = i < 2;
    const bool isDriven = driveType == DriveType::AllWheels || front == (driveType == DriveType::FrontWheels);
    wheel->steerAngle = front ? steer : 0.0f;
    // Shared among the driven wheels present: 6000 N on all-wheel drive with one wheel missing
    // gives 2000 N each.
    wheel->motorForce = isDriven && driven ? drive / static_cast<float>(driven) : 0.0f;
    // Each wheel takes a quarter of the foot brake, and each rear wheel half of the handbrake.
    wheel->brakeForce = (footBrake + rolling) * brakeForce * 0.25f + (front ? 0.0f : handbrake * handbrakeForce * 0.5f);
  }
  if (rb && !rb->kinematicNow()) rb->AddForce(-transform().up() * (downforce * metresPerSecond * metresPerSecond));
}

void VehicleController::OnEnable() {
  if (auto* world = runtime().services().Find<IPhysicsWorld>()) world->Add(*this);
}

void VehicleController::OnDisable() {
  if (auto* world = runtime().services().Find<IPhysicsWorld>()) world->Remove(*this);
}

}  // namespace chicane
