#include "combat/Bullet.h"

#include "combat/BulletEffect.h"
#include "platform/Collider.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/PhysicsWorld.h"
#include "platform/Runtime.h"
#include "platform/rooms/RoomService.h"

namespace chicane {

namespace {
constexpr const char* kWorldTag = "World";
}  // namespace

float Bullet::Range() const { return type == BulletType::Ranged ? projectileSpeed * lifetime : 0.0f; }

void Bullet::Awake() {
  bulletEffect = GetComponent<BulletEffect>();
  // Projectiles pass through each other: on a layer of their own, the physics world need not
  // look at the pairs of a crowd of them, whose contacts mean nothing.
  if (gameObject().layer != 0) {
    if (auto* physics = runtime().services().Find<IPhysicsWorld>()) {
      physics->IgnoreLayerCollision(gameObject().layer, gameObject().layer, true);
    }
  }
}

void Bullet::OnNetworkInstantiate(std::int32_t creator) {
  NetworkObjects* net = runtime().services().Find<NetworkObjects>();
  if (!net) return;
  local = creator == net->rooms().LocalPlayer().actorNumber;
  const auto* view = GetComponent<NetworkView>();
  if (!view || view->creation().data.empty()) return;
  if (NetworkView* car = net->Find(ValueOr<std::int32_t>(view->creation().data.front(), 0))) {
    shooter_ = &car->gameObject();
  }
}

bool Bullet::CanHit() const { return !hit_ && bulletEffect && !bulletEffect->finished(); }

void Bullet::EventHit(GameObject& car) {
  if (!CanHit()) return;
  hit_ = true;
  bulletEffect->Hit(car);
}

void Bullet::EventWasHit() {
  if (bulletEffect) bulletEffect->PreFinish();
}

void Bullet::Update() {
  const float dt = runtime().time().deltaTime;
  if (type == BulletType::Ranged) {
    transform().SetPosition(transform().position() + transform().forward() * (projectileSpeed * dt));
  }
  if (lifetime <= 0 && !wasHitCalled) {
    wasHitCalled = true;
    // The room's owner of the projectile (its shooter, or the master once the shooter has
    // left) ends it for everyone; every other device ends its own copy, in case the owner's
    // word is slow or never comes.
    const auto* view = GetComponent<NetworkView>();
    if (bulletEffect && (!view || view->IsMine())) bulletEffect->PreFinish();
    else if (bulletEffect) bulletEffect->Finish();
  }
  lifetime -= dt;
}

void Bullet::OnTriggerEnter(Collider& other) {
  if (other.CompareTag(kWorldTag)) EventWasHit();
}

}  // namespace chicane
