/*
 * Ties each component class to the string by which content names it. The string is separate from
 * the class name, so renaming a class must leave its string unchanged.
 */
#include "combat/RegisterCombatComponents.h"

#include "combat/Bullet.h"
#include "combat/BulletEffect.h"
#include "combat/BulletEffectSlowDown.h"
#include "combat/BulletEffectSpin.h"
#include "combat/CollectableEffectAmmo.h"
#include "combat/CollectableEffectMaxSpeed.h"
#include "combat/CollectableSpawn.h"
#include "combat/Damage.h"
#include "combat/SelfDestruct.h"
#include "combat/Weapon.h"
#include "combat/WeaponManager.h"
#include "platform/ComponentRegistry.h"

namespace chicane {

void RegisterCombatComponents(ComponentRegistry& registry) {
  registry.Register<Bullet>("Bullet");
  // The base effect is usable by itself: its Hit does nothing and its Finish removes the
  // projectile without an explosion.
  registry.Register<BulletEffect>("BulletEffect");
  registry.Register<BulletEffectSlowDown>("BulletEffectSlowDown");
  registry.Register<BulletEffectSpin>("BulletEffectSpin");
  registry.Register<Weapon>("Weapon");
  registry.Register<WeaponManager>("WeaponManager");
  registry.Register<Damage>("Damage");
  registry.Register<SelfDestruct>("SelfDestruct");
  // CollectableEffect is abstract, so its concrete subclasses are registered instead.
  registry.Register<CollectableEffectAmmo>("CollectableEffectAmmo");
  registry.Register<CollectableEffectMaxSpeed>("CollectableEffectMaxSpeed");
  registry.Register<CollectableSpawn>("CollectableSpawn");
}

}  // namespace chicane
