/*
 * Sorts what enters the car's trigger by tag and passes it on: a projectile to Bullet::EventHit, a
 * pickup to CollectableEffect::EventHit. Just the car's own device goes past the first check, so
 * one contact is not handled by every copy of the car.
 */
#include "combat/Damage.h"

#include "combat/Bullet.h"
#include "combat/CarLabel.h"
#include "combat/CollectableEffect.h"
#include "platform/Collider.h"
#include "platform/NetworkView.h"
#include "platform/Runtime.h"

namespace chicane {

namespace {
constexpr const char* kBulletTag = "Bullet";
constexpr const char* kCollectableTag = "Collectable";

std::int32_t OwnerOf(const GameObject& object) {
  const auto* view = object.GetComponent<NetworkView>();
  return view ? view->OwnerActor() : 0;
}
}  // namespace

void Damage::OnTriggerEnter(Collider& other) {
  const auto* view = GetComponent<NetworkView>();
  if (view && !view->IsMine()) return;
  GameObject& entering = other.gameObject();
  if (entering.CompareTag(kBulletTag)) {
    auto* bullet = entering.GetComponent<Bullet>();
    // Equal owners mean no hit, which spares the shooter's car and any other car with the same
    // owner. Objects without a view both count as 0 and therefore match.
    if (!bullet || !bullet->CanHit() || OwnerOf(entering) == OwnerOf(gameObject())) return;
    // Before the effect's own line, which tells what the hit did.
    const GameObject* shooter = bullet->Shooter();
    runtime().log().Write("Hit: " + CarLabel(gameObject()) + " by " + entering.name + " from " +
                          (shooter ? CarLabel(*shooter) : std::string("a departed player")));
    bullet->EventHit(gameObject());
  } else if (entering.CompareTag(kCollectableTag)) {
    if (auto* pickup = entering.GetComponent<CollectableEffect>()) pickup->EventHit(gameObject());
  }
}

}  // namespace chicane
