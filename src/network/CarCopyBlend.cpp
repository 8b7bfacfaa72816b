/*
 * Turns a car into the state its owner sends, and that state back into a moving pose on a copy.
 * ShapeOf supplies the mounts and steering limits that TargetOf combines with a received state.
 * BlendCarCopy then moves the caller's pose towards that target step by step, so shape and target
 * must be ready before it runs. Wheel arrays are matched by index in kWheelPositions order
 * throughout.
 */
#include "network/CarCopyBlend.h"

#include <cmath>

#include "network/StateBlend.h"
#include "platform/Transform.h"
#include "platform/VehicleController.h"
#include "platform/VehicleRules.h"
#include "platform/WheelCollider.h"

namespace chicane {

namespace {
// Indices 0 and 1 of kWheelPositions are taken as the steered wheels, so reordering that list
// changes which wheels steer.
[[nodiscard]] bool IsFront(std::size_t wheel) { return wheel < 2; }
}  // namespace

CarShape ShapeOf(const VehicleController& controller, const Transform& car) {
  CarShape shape{{}, {}, controller.topSpeed, controller.maxSteerAngle, controller.highSpeedSteerAngle};
  for (std::size_t i = 0; i < kWheelPositions.size(); ++i) {
    // Without a collider the distance stays 0, which later keeps the wheel's hub untouched.
    if (const WheelCollider* collider = controller.wheelCollider(kWheelPositions[i])) {
      shape.mounts[i] = car.InverseTransformPoint(collider->transform().position());
      shape.distances[i] = collider->suspensionDistance;
    }
  }
  return shape;
}

Quaternion Steered(Quaternion body, float steer) { return body * Quaternion::AngleAxis(steer, Vector3::Up()); }

CarWireState SampleCarState(const VehicleController& controller, const Transform& car, Vector3 velocity) {
  CarWireState s{controller.steerInput, controller.throttleInput, controller.brakeInput, controller.handbrakeInput,
                 car.position(), car.rotation(), velocity, {}};
  for (std::size_t i = 0; i < kWheelPositions.size(); ++i) {
    const WheelCollider* collider = controller.wheelCollider(kWheelPositions[i]);
    // The check also prevents a division by zero; travel then stays 0. A travel of 0.05 over a
    // distance of 0.2 gives 0.25.
    if (collider && collider->suspensionDistance > 0)
      s.wheels[i].travel = collider->suspensionTravel() / collider->suspensionDistance;
    if (const Transform* node = controller.wheelNode(kWheelPositions[i])) {
      const float steer = collider ? collider->steerAngle : 0.0f;
      const Quaternion spin = Steered(s.rotation, steer).Inverse() * node->rotation();
      // A turn of a degrees about x has x = sin(a/2) and w = cos(a/2), hence the doubling: equal x
      // and w give 45, so 90 degrees. The result may be negative; PackCarState wraps it into one
      // turn.
      s.wheels[i].spin = 2 * std::atan2(spin.x, spin.w) * kRadToDeg;
    }
  }
  return s;
}

CarCopyTarget TargetOf(const CarWireState& received, const CarShape& shape) {
  // The factor 3.6 turns m/s into km/h: 20 m/s becomes 72.
  const float steer = SteerAngle(received.steer, received.velocity.Magnitude() * 3.6f, shape.topSpeed,
                                 shape.maxSteerAngle, shape.highSpeedSteerAngle);
  // The front wheels share one steering, and the rear ones turn with the body alone.
  const Quaternion front = Steered(received.rotation, steer);
  CarCopyTarget target;
  for (std::size_t i = 0; i < kWheelPositions.size(); ++i) {
    if (shape.distances[i] > 0)
      target.wheelHubs[i] = shape.mounts[i] - Vector3::Up() * (received.wheels[i].travel * shape.distances[i]);
    // Spin is multiplied last so that it turns about the already steered axle, the reverse of how
    // SampleCarState takes it off.
    target.wheelRotations[i] = (IsFront(i) ? front : received.rotation) *
                               Quaternion::AngleAxis(received.wheels[i].spin, Vector3::Right());
  }
  return target;
}

void BlendCarCopy(CarCopyPose& pose, const CarWireState& received, const CarCopyTarget& target, float since, float step,
                  const CarShape& shape) {
  const float body = BlendFactor(step, kCarPoseRate);
  pose.position = BlendPosition(pose.position, ExtrapolatedPosition(received.position, received.velocity, since), body);
  pose.rotation = BlendRotation(pose.rotation, received.rotation, body);
  const float wheel = BlendFactor(step, kCarWheelRate);
  for (std::size_t i = 0; i < kWheelPositions.size(); ++i) {
    // Hubs jump to their target unblended; being in the car's frame, they still follow the blended
    // body.
    if (shape.distances[i] > 0) pose.wheelHubs[i] = target.wheelHubs[i];
    pose.wheelRotations[i] = BlendRotation(pose.wheelRotations[i], target.wheelRotations[i], wheel);
  }
}

}  // namespace chicane
