#include "network/NetworkCar.h"

#include <array>

#include "network/StateBlend.h"
#include "platform/Collider.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "platform/VehicleController.h"
#include "platform/ViewStream.h"
#include "platform/WheelCollider.h"
#include "platform/rooms/RoomService.h"

namespace chicane {
namespace {
constexpr float kPoseRate = 4;    // share of the body's gap closed per second
constexpr float kWheelRate = 10;  // share of a wheel's rotation gap closed per second
// Seconds without a state after which a copy's owner counts as silent: twenty send intervals,
// far beyond what late or lost states leave.
constexpr float kSilentAfter = 1.0f;
constexpr std::array kWheels = {WheelPosition::FrontLeft, WheelPosition::FrontRight, WheelPosition::RearLeft,
                                WheelPosition::RearRight};
}  // namespace

void NetworkCar::Awake() {
  rb = GetComponent<Rigidbody>();
  carController = GetComponent<VehicleController>();
  myTransform = &transform();
  view_ = GetComponent<NetworkView>();
}

bool NetworkCar::IsMine() const { return !view_ || view_->IsMine(); }

void NetworkCar::OnNetworkInstantiate(std::int32_t creator) {
  NetworkObjects* net = runtime().services().Find<NetworkObjects>();
  const bool local = !net || creator == net->rooms().LocalPlayer().actorNumber;
  if (carController) carController->canControl = local;
  SetDriven(local);
  if (local) return;
  correctPlayerPos = myTransform->position();
  correctPlayerRot = myTransform->rotation();
  updateTime = static_cast<float>(runtime().time().time);
  if (!carController) return;
  Vector3* positions[] = {&flWheelPos, &frWheelPos, &rlWheelPos, &rrWheelPos};
  Quaternion* rotations[] = {&flWheelRot, &frWheelRot, &rlWheelRot, &rrWheelRot};
  for (std::size_t i = 0; i < kWheels.size(); ++i) {
    if (Transform* node = carController->wheelNode(kWheels[i])) {
      *positions[i] = node->localPosition();
      *rotations[i] = node->rotation();
    }
  }
}

void NetworkCar::SetDriven(bool driven) {
  driven_ = driven;
  for (WheelCollider* wheel : gameObject().GetComponentsInChildren<WheelCollider>(true)) wheel->SetEnabled(driven);
}

// The car goes on from the last state its owner sent, not from where the copy has drifted
// since: an owner that crashed went silent seconds before the room noticed, and the copy,
// carried on along the last velocity meanwhile, may stand inside a wall, where the physics
// would fling it away. Control stays off: whoever now drives the car turns it on.
void NetworkCar::TakeOver() {
  if (driven_) return;
  myTransform->SetPositionAndRotation(correctPlayerPos, correctPlayerRot);
  SetSolid(true);
  SetDriven(true);
  if (rb) rb->SetVelocity(currentVelocity);
}

void NetworkCar::SetSolid(bool solid) {
  if (solid == solid_) return;
  solid_ = solid;
  // Its trigger volume stays: a starved owner's device falls silent for a moment and its car
  // still crosses the line, which every device must see.
  for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true)) {
    if (!collider->isTrigger) collider->SetEnabled(solid);
  }
}

void NetworkCar::OnSerializeView(ViewStream& stream) {
  if (!carController) return;
  Vector3* positions[] = {&flWheelPos, &frWheelPos, &rlWheelPos, &rrWheelPos};
  Quaternion* rotations[] = {&flWheelRot, &frWheelRot, &rlWheelRot, &rrWheelRot};
  if (stream.isWriting()) {
    stream.SendNext(carController->steerInput);
    stream.SendNext(carController->throttleInput);
    stream.SendNext(carController->brakeInput);
    stream.SendNext(carController->handbrakeInput);
    stream.SendNext(myTransform->position());
    stream.SendNext(myTransform->rotation());
    stream.SendNext(rb ? rb->velocity() : Vector3{});
    for (WheelPosition w : kWheels) {
      const Transform* node = carController->wheelNode(w);
      stream.SendNext(node ? node->localPosition() : Vector3{});
      stream.SendNext(node ? node->rotation() : Quaternion::Identity());
    }
    return;
  }
  carController->steerInput = stream.ReceiveNext<float>();
  carController->throttleInput = stream.ReceiveNext<float>();
  carController->brakeInput = stream.ReceiveNext<float>();
  carController->handbrakeInput = stream.ReceiveNext<float>();
  correctPlayerPos = stream.ReceiveNext<Vector3>();
  correctPlayerRot = stream.ReceiveNext<Quaternion>();
  currentVelocity = stream.ReceiveNext<Vector3>();
  for (std::size_t i = 0; i < kWheels.size(); ++i) {
    *positions[i] = stream.ReceiveNext<Vector3>();
    *rotations[i] = stream.ReceiveNext<Quaternion>();
  }
  updateTime = static_cast<float>(runtime().time().time);
}

void NetworkCar::FixedUpdate() {
  if (IsMine()) return;
  const FrameClock& clock = runtime().time();
  const float step = clock.fixedDeltaTime;
  const float since = static_cast<float>(clock.time) - updateTime;
  SetSolid(since <= kSilentAfter);
  const Vector3 target = ExtrapolatedPosition(correctPlayerPos, currentVelocity, since);
  const float pose = BlendFactor(step, kPoseRate);
  myTransform->SetPositionAndRotation(BlendPosition(myTransform->position(), target, pose),
                                      BlendRotation(myTransform->rotation(), correctPlayerRot, pose));
  if (!carController) return;
  const Vector3 positions[] = {flWheelPos, frWheelPos, rlWheelPos, rrWheelPos};
  const Quaternion rotations[] = {flWheelRot, frWheelRot, rlWheelRot, rrWheelRot};
  const float wheel = BlendFactor(step, kWheelRate);
  for (std::size_t i = 0; i < kWheels.size(); ++i) {
    Transform* node = carController->wheelNode(kWheels[i]);
    if (!node) continue;
    node->SetLocalPosition(positions[i]);
    node->SetRotation(BlendRotation(node->rotation(), rotations[i], wheel));
  }
}

}  // namespace chicane
