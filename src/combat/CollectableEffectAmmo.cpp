/*
 * Refills through the car's WeaponManager, then removes the pickup on every device, even when the
 * car had no weapons to fill.
 */
#include "combat/CollectableEffectAmmo.h"

#include "combat/CarLabel.h"
#include "combat/Weapon.h"
#include "combat/WeaponManager.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"

namespace chicane {

void CollectableEffectAmmo::Hit(GameObject& car) {
  // A car without weapons takes nothing from it.
  if (auto* manager = car.GetComponent<WeaponManager>()) {
    manager->Refill(weapon.empty() ? std::nullopt : std::optional<std::string>(weapon), ammount);
    const Weapon* selected = manager->weaponSelected.get();
    // The rounds logged are those of the selected weapon, which need not be the one that `weapon`
    // names.
    runtime().log().Write("Effect: " + CarLabel(car) + " refilled by " + gameObject().name + ", " +
                          std::to_string(selected ? selected->currentAmmo : 0) + " rounds in " +
                          (selected ? selected->gameObject().name : std::string("no weapon")));
  }
  PreFinish();
}

}  // namespace chicane
