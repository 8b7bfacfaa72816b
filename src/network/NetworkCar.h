#pragma once
// Carries a car's state from its owner to the copies on the other devices: the owner writes
// the four driver inputs, the pose, the velocity and the four wheel poses into the object's
// stream; each copy takes the inputs at once and blends its pose towards the received one
// every physics step. On creation it decides whether this device drives the car (owner) or
// only shows it (copy: no control, no wheel physics of its own).
//
// A copy holds the pose it was created at until the first state arrives, rather than
// blending towards the origin.
//
// A copy that has heard nothing from its owner for a while (a crashed device that the room
// has not yet timed out) drifts on, as a copy does, but is not solid until states come
// again: otherwise it stands on the road as a wall that no stream moves, every car behind it
// runs into it, and every computer driver waits behind it.
//
// A copy whose object passes to this device and is taken over (TakeOver: the master driving a
// departed master's bots on) (the master takes over a departed master's bots)
// becomes a driven car again: its wheels are back and it keeps the received speed.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/NetworkCreationObserver.h"
#include "platform/StreamObserver.h"

namespace chicane {

class NetworkView;
class Rigidbody;
class VehicleController;

class NetworkCar : public Component, public StreamObserver, public NetworkCreationObserver {
 public:

  void OnSerializeView(ViewStream& stream) override;
  void OnNetworkInstantiate(std::int32_t creator) override;
  // This device now owns the car and drives it: from the last state its owner sent, with its
  // wheels. Nothing for a car this device drove all along. A departed player's car that passes
  // to the master is not taken over: it stays where it was seen last.
  void TakeOver();

  [[nodiscard]] Vector3 receivedPosition() const { return correctPlayerPos; }
  [[nodiscard]] float receivedAt() const { return updateTime; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  [[nodiscard]] bool IsMine() const;
  void SetDriven(bool driven);
  void SetSolid(bool solid);

  bool driven_ = true;
  bool solid_ = true;

  Rigidbody* rb = nullptr;
  VehicleController* carController = nullptr;
  Vector3 correctPlayerPos;
  Quaternion correctPlayerRot{0, 0, 0, 0};
  Vector3 currentVelocity;
  float updateTime = 0;  // game clock, seconds
  Transform* myTransform = nullptr;
  Vector3 flWheelPos, frWheelPos, rlWheelPos, rrWheelPos;
  Quaternion flWheelRot{0, 0, 0, 0}, frWheelRot{0, 0, 0, 0}, rlWheelRot{0, 0, 0, 0}, rrWheelRot{0, 0, 0, 0};
  NetworkView* view_ = nullptr;
};

}  // namespace chicane
