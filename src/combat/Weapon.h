#pragma once
// One weapon of a car: fires its projectile through the room while its car's driver holds
// the trigger, at most once per `cooldown` and while ammunition lasts. It works only on the
// device that drives its car (WeaponManager::ControlsHere).
//
// `bullet` is the projectile template as the car carries it: an inactive copy in the car's
// template, never woken, whose object name names the resource under "Bullet/" and whose own
// pose is the template's.

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"

namespace chicane {

class Bullet;
class WeaponManager;

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

class Weapon : public Component {
 public:
  std::int32_t order = 1;      // selects the button "Weapon" + order; 1 is selected at start
  Bullet* bullet = nullptr;
  float cooldown = 0.5f;       // seconds between two shots
  std::int32_t maxAmmo = 10;   // the refill limit
  Sprite sprite;
  std::int32_t currentAmmo = 0;
  bool isSelected = false;
  Ref<WeaponManager> weaponManager;
  float currentTime = 0;       // seconds until it may fire again; may run below 0

  static void Fields(auto& f) {
    f.Field("order", &Weapon::order);
    f.Field("bullet", &Weapon::bullet);
    f.Field("cooldown", &Weapon::cooldown);
    f.Field("maxAmmo", &Weapon::maxAmmo);
    f.Field("sprite", &Weapon::sprite);
  }

  // Where a projectile of `type` starts: a Fixed one below or above the weapon at the
  // template's own height and rotation; a Ranged one at the weapon, heading as the weapon does
  // but with the pitch taken out, so that a car on a slope fires level. The roll stays.
  [[nodiscard]] static Pose ProjectilePose(bool fixed, const Pose& weapon, const Pose& templatePose);

  // The resource the projectile is created from: "Bullet/" + the template's name.
  [[nodiscard]] std::string BulletResource() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Fire();
};

}  // namespace chicane
