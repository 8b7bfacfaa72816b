#include "network/NetworkCar2.h"

#include "network/StateBlend.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "platform/ViewStream.h"
#include "platform/rooms/RoomService.h"

namespace chicane {
namespace {
constexpr float kPoseRate = 4;  // share of the gap closed per second
}  // namespace

void NetworkCar2::Awake() {
  rb = GetComponent<Rigidbody>();
  m_Trans = &transform();
  view_ = GetComponent<NetworkView>();
}

void NetworkCar2::OnNetworkInstantiate(std::int32_t creator) {
  // A copy's body is placed by the blend alone: gravity and contacts of its own would pull it
  // away from the owner's pose every step.
  NetworkObjects* net = runtime().services().Find<NetworkObjects>();
  if (rb && net && creator != net->rooms().LocalPlayer().actorNumber) rb->isKinematic = true;
  // Hold the creation pose until the owner's first state arrives.
  correctPlayerPos = m_Trans->position();
  correctPlayerRot = m_Trans->rotation();
  updateTime = static_cast<float>(runtime().time().time);
}

void NetworkCar2::OnSerializeView(ViewStream& stream) {
  if (stream.isWriting()) {
    stream.SendNext(m_Trans->position());
    stream.SendNext(m_Trans->rotation());
    stream.SendNext(rb ? rb->velocity() : Vector3{});
    return;
  }
  correctPlayerPos = stream.ReceiveNext<Vector3>();
  correctPlayerRot = stream.ReceiveNext<Quaternion>();
  currentVelocity = stream.ReceiveNext<Vector3>();
  updateTime = static_cast<float>(runtime().time().time);
}

void NetworkCar2::FixedUpdate() {
  if (!view_ || view_->IsMine()) return;
  const FrameClock& clock = runtime().time();
  const float since = static_cast<float>(clock.time) - updateTime;
  const float factor = BlendFactor(clock.fixedDeltaTime, kPoseRate);
  m_Trans->SetPositionAndRotation(
      BlendPosition(m_Trans->position(), ExtrapolatedPosition(correctPlayerPos, currentVelocity, since), factor),
      BlendRotation(m_Trans->rotation(), correctPlayerRot, factor));
}

}  // namespace chicane
