#pragma once
// Carries a car's state from its owner to the copies on the other devices: the owner packs
// the four driver inputs, the pose, the velocity and each wheel's suspension travel and spin
// into one CarWireState in the object's stream; each copy takes the inputs at once and blends
// its pose towards the received one every physics step. A copy hangs each wheel below its
// mount by the received travel and turns it as the owner's is turned: the received body
// rotation, the steering that the received input gives at the received speed, the spin.
// A state that does not unpack is ignored. On creation it decides whether this device drives the car (owner) or
// only shows it (copy: no control, no wheel physics of its own).
//
// A copy holds the pose it was created at until the first state arrives, rather than
// blending towards the origin.
//
// A copy that has heard nothing from its owner for a while (a crashed device that the room
// has not yet timed out) drifts on, as a copy does, but is not solid until states come
// again: otherwise it stands on the road as a wall that no stream moves, every car behind it
// runs into it, and every computer driver waits behind it. Nor is a copy solid while the blend
// moves it much faster than its owner says the car moves, or another way, as when it closes
// on a far target.
//
// The state also carries how many checkpoints the owner's car has passed, which the copy's
// progress tracker catches up with (see CarRaceControl).
//
// A copy whose object passes to this device and is taken over (TakeOver: the master driving a
// departed master's bots on) becomes a driven car again: its wheels are back and it keeps the
// received speed.

#include <array>
#include <optional>

#include "network/CarCopyBlend.h"
#include "network/CarWireState.h"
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
  // What the stream's reading does with a state once unpacked.
  void Receive(const CarWireState& state);
  // This device now owns the car and drives it: from the last state its owner sent, with its
  // wheels. Nothing for a car this device drove all along. A departed player's car that passes
  // to the master is not taken over: it stays where it was seen last.
  void TakeOver();
  // The checkpoints this device's car has passed, sent with its states.
  void SetCheckpointsPassed(std::int32_t count) { checkpoints_ = static_cast<std::uint8_t>(count); }
  // Of a copy that has heard from its owner: the checkpoints the owner's car had passed, as
  // the last state said (counted round, kCheckpointCountBits bits). Nothing on the owner's device.
  [[nodiscard]] std::optional<std::uint8_t> OwnersCheckpoints() const;

  [[nodiscard]] Vector3 receivedPosition() const { return received_.position; }
  [[nodiscard]] float receivedAt() const { return updateTime; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  [[nodiscard]] bool IsMine() const;
  void SetDriven(bool driven);
  void SetSolid(bool solid);
  // Of a copy: what received_ gives its wheels, worked out once per state.
  void Aim();
  // Where `wheel`, whose node is `node`, hangs in its parent's frame for target_.
  void Hang(std::size_t wheel, const Transform& node);

  bool driven_ = true;
  bool solid_ = true;
  bool heard_ = false;            // of a copy: a state has come
  std::uint8_t checkpoints_ = 0;  // of the owner's car, for its states

  Rigidbody* rb = nullptr;
  VehicleController* carController = nullptr;
  CarWireState received_;  // of a copy: the last state its owner sent
  CarShape shape_;         // of a copy, as it was made
  CarCopyTarget target_;   // of a copy: what received_ gives its wheels
  // Of a copy, kept from step to step rather than read back from the wheels' nodes, which
  // only this component moves: each wheel's rotation in the world as last blended, and
  // where it hangs in its parent's frame (for wheels that hang), which holds while the
  // parent keeps its place on the car.
  std::array<Quaternion, 4> wheelRotations_{Quaternion::Identity(), Quaternion::Identity(), Quaternion::Identity(),
                                             Quaternion::Identity()};
  std::array<Vector3, 4> wheelHubs_{};
  struct LocalPose {
    Vector3 position;
    Quaternion rotation;
  };
  std::array<LocalPose, 4> hungFrom_{};  // the parent's local pose when wheelHubs_ was worked out
  bool aimed_ = false;                   // wheelHubs_ has been worked out
  float updateTime = 0;    // game clock, seconds
  Transform* myTransform = nullptr;
  NetworkView* view_ = nullptr;
};

}  // namespace chicane
