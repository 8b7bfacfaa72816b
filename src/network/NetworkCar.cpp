#include "network/NetworkCar.h"

#include <array>
#include <utility>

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
// Seconds without a state after which a copy's owner counts as silent: twenty send intervals,
// far beyond what late or lost states leave.
constexpr float kSilentAfter = 1.0f;
// How much faster, in m/s, than its owner says the car moves, or in another direction, a copy
// may move and still be solid. A copy that trails its car by the blend moves as the car does;
// one closing on a far target (its device ran no frames for a while, and it sweeps back
// across the infield at four times the gap per second) would fling every car in its way off
// the track.
constexpr float kSolidSlip = 15.0f;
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
  received_.position = myTransform->position();
  received_.rotation = myTransform->rotation();
  updateTime = static_cast<float>(runtime().time().time);
  if (carController) {
    shape_ = ShapeOf(*carController, *myTransform);
    for (std::size_t i = 0; i < kWheelPositions.size(); ++i)
      if (const Transform* node = carController->wheelNode(kWheelPositions[i])) wheelRotations_[i] = node->rotation();
  }
  Aim();
}

void NetworkCar::Aim() {
  const CarCopyTarget last = std::exchange(target_, TargetOf(received_, shape_));
  if (!carController) return;
  // Most states leave a wheel's travel as it was, and so where it hangs.
  for (std::size_t i = 0; i < kWheelPositions.size(); ++i)
    if (const Transform* node = carController->wheelNode(kWheelPositions[i]);
        node && shape_.distances[i] > 0 && (!aimed_ || target_.wheelHubs[i] != last.wheelHubs[i]))
      Hang(i, *node);
  aimed_ = true;
}

void NetworkCar::Hang(std::size_t wheel, const Transform& node) {
  const Vector3 hub = myTransform->TransformPoint(target_.wheelHubs[wheel]);
  const Transform* parent = node.parent();
  wheelHubs_[wheel] = parent ? parent->InverseTransformPoint(hub) : hub;
  if (parent) hungFrom_[wheel] = {parent->localPosition(), parent->localRotation()};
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
  myTransform->SetPositionAndRotation(received_.position, received_.rotation);
  SetSolid(true);
  SetDriven(true);
  if (rb) rb->SetVelocity(received_.velocity);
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
  if (stream.isWriting()) {
    CarWireState state = SampleCarState(*carController, *myTransform, rb ? rb->velocity() : Vector3{});
    state.checkpoints = checkpoints_;
    stream.SendNext(PackCarState(state));
    return;
  }
  if (const auto state = UnpackCarState(stream.ReceiveNextBytes())) Receive(*state);
}

void NetworkCar::Receive(const CarWireState& state) {
  carController->steerInput = state.steer;
  carController->throttleInput = state.throttle;
  carController->brakeInput = state.brake;
  carController->handbrakeInput = state.handbrake;
  received_ = state;
  heard_ = true;
  Aim();
  updateTime = static_cast<float>(runtime().time().time);
}

std::optional<std::uint8_t> NetworkCar::OwnersCheckpoints() const {
  if (!heard_ || IsMine()) return std::nullopt;
  return received_.checkpoints;
}

void NetworkCar::FixedUpdate() {
  if (IsMine()) return;
  const FrameClock& clock = runtime().time();
  const float since = static_cast<float>(clock.time) - updateTime;
  const Vector3 target = ExtrapolatedPosition(received_.position, received_.velocity, since);
  const Vector3 closing = (target - myTransform->position()) * kCarPoseRate;
  SetSolid(since <= kSilentAfter && Distance(closing, received_.velocity) <= kSolidSlip);
  CarCopyPose pose{myTransform->position(), myTransform->rotation(), {}, wheelRotations_};
  BlendCarCopy(pose, received_, target_, since, clock.fixedDeltaTime, shape_);
  myTransform->SetPositionAndRotation(pose.position, pose.rotation);
  wheelRotations_ = pose.wheelRotations;
  if (!carController) return;
  for (std::size_t i = 0; i < kWheelPositions.size(); ++i) {
    Transform* node = carController->wheelNode(kWheelPositions[i]);
    if (!node) continue;
    if (shape_.distances[i] > 0) {
      // Moved on the car (the ride height set from a received tuning): the wheel hangs anew.
      if (const Transform* parent = node->parent();
          parent && (parent->localPosition() != hungFrom_[i].position || parent->localRotation() != hungFrom_[i].rotation))
        Hang(i, *node);
      node->SetLocalPosition(wheelHubs_[i]);
    }
    node->SetRotation(wheelRotations_[i]);
  }
}

}  // namespace chicane
