#pragma once
// A car: four driver inputs, the control switch, four wheels (a collider and a shown node
// each) and the engine computation that turns inputs into wheel commands once per physics
// step, after every FixedUpdate and before the world moves. The body is the Rigidbody of the
// same object.
//
// The inputs are plain values: whoever drives the car (the dashboard panel, the computer
// driver, the state stream of a copy) writes them, and the drivers write only while
// `canControl` is on. With control off the last inputs still act, so a car stopped with full
// brake stays stopped.
// Implemented in physics/VehicleController.cpp, beside the physics world that does its work.

#include <array>
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace chicane {

class Rigidbody;
class Transform;
class WheelCollider;

// The four wheels, in the order the state stream carries them.
enum class WheelPosition {
  FrontLeft = 0,
  FrontRight = 1,
  RearLeft = 2,
  RearRight = 3,
};
inline constexpr std::array kWheelPositions = {WheelPosition::FrontLeft, WheelPosition::FrontRight,
                                               WheelPosition::RearLeft, WheelPosition::RearRight};

// Which wheels the engine turns.
enum class DriveType {
  FrontWheels = 0,  // front-wheel drive
  RearWheels = 1,   // rear-wheel drive
  AllWheels = 2,    // four-wheel drive
};

class VehicleController : public Component {
 public:
  // Inputs: steering −1 (left) to 1 (right); throttle, brake and handbrake 0 to 1.
  float steerInput = 0;
  float throttleInput = 0;
  float brakeInput = 0;
  float handbrakeInput = 0;
  bool canControl = true;

  // Handling.
  float topSpeed = 180;             // km/h
  float reverseTopSpeed = 30;       // km/h
  float motorForce = 9000;          // newtons at full throttle, shared by the driven wheels
  float brakeForce = 14000;         // newtons at full brake, shared by the four wheels
  float handbrakeForce = 8000;      // newtons, shared by the rear wheels
  float maxSteerAngle = 32;         // degrees at standstill
  float highSpeedSteerAngle = 8;    // degrees at top speed
  float downforce = 1.5f;           // newtons per (m/s)²
  DriveType driveType = DriveType::RearWheels;

  Transform* frontLeftWheel = nullptr;
  Transform* frontRightWheel = nullptr;
  Transform* rearLeftWheel = nullptr;
  Transform* rearRightWheel = nullptr;
  WheelCollider* frontLeftCollider = nullptr;
  WheelCollider* frontRightCollider = nullptr;
  WheelCollider* rearLeftCollider = nullptr;
  WheelCollider* rearRightCollider = nullptr;

  static void Fields(auto& f) {
    f.Field("canControl", &VehicleController::canControl);
    f.Field("topSpeed", &VehicleController::topSpeed);
    f.Field("reverseTopSpeed", &VehicleController::reverseTopSpeed);
    f.Field("motorForce", &VehicleController::motorForce);
    f.Field("brakeForce", &VehicleController::brakeForce);
    f.Field("handbrakeForce", &VehicleController::handbrakeForce);
    f.Field("maxSteerAngle", &VehicleController::maxSteerAngle);
    f.Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle);
    f.Field("downforce", &VehicleController::downforce);
    f.Field("driveType", &VehicleController::driveType);
    f.Field("frontLeftWheel", &VehicleController::frontLeftWheel);
    f.Field("frontRightWheel", &VehicleController::frontRightWheel);
    f.Field("rearLeftWheel", &VehicleController::rearLeftWheel);
    f.Field("rearRightWheel", &VehicleController::rearRightWheel);
    f.Field("frontLeftCollider", &VehicleController::frontLeftCollider);
    f.Field("frontRightCollider", &VehicleController::frontRightCollider);
    f.Field("rearLeftCollider", &VehicleController::rearLeftCollider);
    f.Field("rearRightCollider", &VehicleController::rearRightCollider);
  }

  [[nodiscard]] Transform* wheelNode(WheelPosition wheel) const;
  [[nodiscard]] WheelCollider* wheelCollider(WheelPosition wheel) const;
  [[nodiscard]] Rigidbody* body() const;

  // Speed of the body, km/h, as of the last engine computation.
  [[nodiscard]] float speed() const { return speed_; }
  // Speed along the car's heading, m/s, negative when rolling backwards.
  [[nodiscard]] float forwardSpeed() const;
  // Upside down and at rest: the state in which only a hand can put the car back.
  [[nodiscard]] bool IsFlipped() const;
  // The mean tyre grip of the wheels, which sets how fast the car can take a bend.
  [[nodiscard]] float grip() const;

  // Runs `step` inside every engine computation of this car, right after the speed is known,
  // with the body's speed in m/s; it stops when `owner` ends. This is where per-step
  // bookkeeping of a car (its odometer) sits.
  void OnEngineStep(Component& owner, std::function<void(VehicleController&, float metresPerSecond)> step);

  // The engine computation, called by the physics world once per physics step.
  void EngineStep();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct EngineHook {
    Ref<Component> owner;
    std::function<void(VehicleController&, float)> step;
  };
  [[nodiscard]] std::array<WheelCollider*, 4> colliders() const;

  float speed_ = 0;
  std::vector<EngineHook> engineHooks_;
};

}  // namespace chicane
