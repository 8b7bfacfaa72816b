#pragma once
// How a copy of another device's car closes on the last CarWireState its owner sent, one
// physics step at a time: the body as StateBlend says, each wheel hung below its mount by the
// received travel and turned as the owner's is (received body rotation, the steering that the
// received input gives at the received speed, the spin).

#include <array>

#include "network/CarWireState.h"
#include "platform/Math.h"

namespace chicane {

class Transform;
class VehicleController;

// What a copy knows of its car without being told: where each wheel hangs from and how far it
// may drop (0: the wheel has no collider and stays where it was made), and how it steers.
struct CarShape {
  std::array<Vector3, 4> mounts{};  // in the car's frame
  std::array<float, 4> distances{};
  float topSpeed = 0, maxSteerAngle = 0, highSpeedSteerAngle = 0;
};

struct CarCopyPose {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
  std::array<Vector3, 4> wheelHubs{};  // in the car's frame
  std::array<Quaternion, 4> wheelRotations{};  // in the world
};

inline constexpr float kCarPoseRate = 4;    // share of the body's gap closed per second
inline constexpr float kCarWheelRate = 10;  // share of a wheel's rotation gap closed per second

// The shape of the car of `controller`, whose object is `car`, as it stands.
[[nodiscard]] CarShape ShapeOf(const VehicleController& controller, const Transform& car);
// The state the owner of `controller` sends: inputs, pose, velocity, and per wheel the travel
// and the spin, which is what remains of the wheel's turn once the body's and the steering's
// are taken off.
[[nodiscard]] CarWireState SampleCarState(const VehicleController& controller, const Transform& car,
                                          Vector3 velocity);
// The rotation of a wheel that is not spun, under a car turned `body`, steered by `steer`
// degrees; the wheel's spin turns it further about its axle.
[[nodiscard]] Quaternion Steered(Quaternion body, float steer);
// What a copy's wheels close on until the owner's next state. It follows from the state alone,
// so it is worked out once when the state arrives, not at every step.
struct CarCopyTarget {
  std::array<Vector3, 4> wheelHubs{};          // in the car's frame, for wheels that hang
  std::array<Quaternion, 4> wheelRotations{};  // in the world
};
[[nodiscard]] CarCopyTarget TargetOf(const CarWireState& received, const CarShape& shape);
// One step of `step` seconds, `since` seconds after `received` arrived; `target` is its TargetOf.
void BlendCarCopy(CarCopyPose& pose, const CarWireState& received, const CarCopyTarget& target, float since, float step,
                  const CarShape& shape);

}  // namespace chicane
