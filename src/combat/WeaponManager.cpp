/*
 * Keeps one weapon of a car selected and decides whether its trigger is pulled. Start() collects
 * the weapons and makes the first selection; Update() turns the player's buttons into a new index,
 * and SelectWeapon() applies that index to the weapons and the HUD. The weapons call back:
 * TriggerHeld() reads the player's input or, for a computer driver, looks for a car to shoot at,
 * and UpdateAmmo() shows the count after a shot.
 */
#include "combat/WeaponManager.h"

#include <algorithm>

#include "combat/Bullet.h"
#include "combat/Damage.h"
#include "combat/FireRules.h"
#include "combat/LocalCar.h"
#include "combat/Weapon.h"
#include "platform/ComputerDriver.h"
#include "platform/NetworkView.h"
#include "platform/Runtime.h"

namespace chicane {

namespace {
constexpr const char* kFire = "Fire1";
constexpr const char* kWeaponButton = "Weapon";
constexpr const char* kWeaponChange = "WeaponChange";
constexpr std::int32_t kStartAmmo = 10;
}  // namespace

void WeaponManager::Start() {
  weapons = gameObject().GetComponentsInChildren<Weapon>();
  // Done before any index is taken, since weaponSelectedIndex counts places in the filtered list.
  std::erase_if(weapons, [](const Weapon* w) { return !w->enabled(); });
  for (Weapon* w : weapons) w->currentAmmo = kStartAmmo;
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    // The last weapon with order 1 wins; with none the index keeps its earlier value, which
    // SelectWeapon() brings into range.
    if (weapons[i]->order == 1) weaponSelectedIndex = static_cast<std::int32_t>(i);
  }
  // The scene's HUD shows this device's own car, never a bot's or another player's.
  if (!weaponImageGUI && !weaponTextGUI) {
    if (const LocalCar local = LocalCar::Of(runtime()); local.car == &gameObject()) {
      weaponImageGUI = local.weaponImageGUI;
      weaponTextGUI = local.weaponTextGUI;
    }
  }
  SelectWeapon();
  if (weaponImageGUI) weaponImageGUI->SetEnabled(true);
  if (weaponTextGUI) weaponTextGUI->SetEnabled(true);
}

void WeaponManager::SelectWeapon() {
  // With no weapons the upper bound below would be -1, under the lower bound, which std::clamp
  // does not allow.
  if (weapons.empty()) return;
  if (Weapon* before = weaponSelected.get()) before->isSelected = false;
  weaponSelectedIndex = std::clamp<std::int32_t>(weaponSelectedIndex, 0, static_cast<std::int32_t>(weapons.size()) - 1);
  Weapon* now = weapons[static_cast<std::size_t>(weaponSelectedIndex)];
  weaponSelected = now;
  now->isSelected = true;
  if (weaponImageGUI) weaponImageGUI->sprite = now->sprite;
  UpdateAmmo();
}

void WeaponManager::UpdateAmmo() {
  if (Weapon* w = weaponSelected.get(); w && weaponTextGUI) weaponTextGUI->text = std::to_string(w->currentAmmo);
}

void WeaponManager::Refill(const std::optional<std::string>& weaponName, std::int32_t ammount) {
  for (Weapon* w : weapons) {
    if (!weaponName || w->gameObject().name == *weaponName) {
      w->currentAmmo = RefilledAmmo(w->currentAmmo, w->maxAmmo, ammount);
    }
  }
  UpdateAmmo();
}

bool WeaponManager::ControlsHere() const {
  const auto* view = GetComponent<NetworkView>();
  // A car without a network view counts as driven here.
  return !view || view->IsMine();
}

bool WeaponManager::ComputerDriven() const { return GetComponent<ComputerDriver>() != nullptr; }

bool WeaponManager::TriggerHeld(const Weapon& weapon) const {
  if (ComputerDriven()) return autoFire && TargetInSights(weapon);
  const Input& input = runtime().input();
  // The axis check lets a held trigger go on firing at the pace of the weapon's cooldown; the
  // button check alone would give one shot per press.
  return input.GetButtonDown(kFire) || input.GetAxis(kFire) > 0;
}

bool WeaponManager::TargetInSights(const Weapon& weapon) const {
  if (!weapon.bullet) return false;
  const auto* own = GetComponent<NetworkView>();
  const float range = weapon.bullet->Range();
  for (Damage* target : runtime().scene().FindObjectsOfType<Damage>()) {
    GameObject& car = target->gameObject();
    if (&car == &gameObject()) continue;
    // Projectiles never hit the cars of their own player: no use aiming at them.
    const auto* view = car.GetComponent<NetworkView>();
    // Needs both views; if either car has none, owners cannot be compared and the car stays a
    // possible target.
    if (own && view && own->OwnerActor() == view->OwnerActor()) continue;
    // Qualified because the member function of the same name hides the free one.
    if (chicane::TargetInSights(transform().position(), transform().forward(), car.transform().position(), range)) {
      return true;
    }
  }
  return false;
}

void WeaponManager::Update() {
  if (weapons.empty() || !ControlsHere() || ComputerDriven()) return;
  Input& input = runtime().input();
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    if (input.GetButtonDown(kWeaponButton + std::to_string(weapons[i]->order))) {
      weaponSelectedIndex = static_cast<std::int32_t>(i);
      SelectWeapon();
    }
  }
  if (input.GetButtonDown(kWeaponChange)) {
    // Wraps around: with three weapons, index 2 goes on to 0.
    weaponSelectedIndex = (weaponSelectedIndex + 1) % static_cast<std::int32_t>(weapons.size());
    SelectWeapon();
    input.ReleaseButton(kWeaponChange);
  }
}

}  // namespace chicane
