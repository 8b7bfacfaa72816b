#pragma once
// The weapons of one car: which one is selected, its picture and ammunition on the HUD, and
// the driver's trigger. Only the device that drives the car selects and fires, and the
// player's buttons reach only a car that no computer drives: a bot, or a car that the
// headless programs drive, pulls its trigger itself when `autoFire` is set and a car is in
// its sights.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/TextLabel.h"

namespace chicane {

class Weapon;

class WeaponManager : public Component {
 public:
  std::vector<Weapon*> weapons;            // filled at start, in hierarchy order
  Image* weaponImageGUI = nullptr;         // the car's own, or the scene's for this device's car
  TextLabel* weaponTextGUI = nullptr;
  std::int32_t weaponSelectedIndex = 0;
  Ref<Weapon> weaponSelected;
  bool autoFire = false;                   // a computer driver fires at cars in its sights

  static void Fields(auto& f) {
    f.Field("weaponImageGUI", &WeaponManager::weaponImageGUI);
    f.Field("weaponTextGUI", &WeaponManager::weaponTextGUI);
    f.Field("autoFire", &WeaponManager::autoFire);
  }

  // Shows the selected weapon's ammunition.
  void UpdateAmmo();
  // Refills the weapons whose object is named `weaponName`, or every weapon without a name;
  // a negative `ammount` fills each to its maximum.
  void Refill(const std::optional<std::string>& weaponName, std::int32_t ammount);

  // This device drives the car.
  [[nodiscard]] bool ControlsHere() const;
  // A computer drives the car, so the player's buttons do not.
  [[nodiscard]] bool ComputerDriven() const;
  // Whether the driver fires `weapon` this frame.
  [[nodiscard]] bool TriggerHeld(const Weapon& weapon) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void SelectWeapon();
  [[nodiscard]] bool TargetInSights(const Weapon& weapon) const;
};

}  // namespace chicane
