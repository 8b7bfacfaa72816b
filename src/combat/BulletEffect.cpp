#include "combat/BulletEffect.h"

#include "combat/RoomObjectEnd.h"
#include "platform/NetworkView.h"
#include "platform/RemoteCallNames.h"
#include "platform/Runtime.h"

namespace chicane {

namespace {
constexpr const char* kExplosion = "Explosion";
}  // namespace

BulletEffect::BulletEffect() {
  HandleRemote(remote::Finish, RemoteSender::Anyone, [this](const Values&) { Finish(); });
}

void BulletEffect::Hit(GameObject& /*car*/) {}

void BulletEffect::PreFinish() {
  if (finished_) return;
  // The call leaves before the owner's removal from the room, which would otherwise reach the
  // others first and take their copies without an explosion.
  if (auto* view = GetComponent<NetworkView>()) view->Rpc(remote::Finish, TargetGroup::Others);
  Finish();
}

void BulletEffect::Finish() {
  if (!BeginFinish()) return;
  EndRoomObject(gameObject());
}

bool BulletEffect::BeginFinish() {
  if (finished_) return false;
  finished_ = true;
  return true;
}

void BulletEffect::ExplodeAndEnd() {
  runtime().Instantiate(kExplosion, transform().position(), transform().rotation());
  EndRoomObject(gameObject());
}

}  // namespace chicane
