/*
 * Turns a held trigger into a projectile. Update() counts the cooldown down and asks the
 * WeaponManager for the trigger; Fire() works out the pose, creates the projectile through the
 * room or locally, ties it to the car, then takes one round and refreshes the HUD. Without the
 * manager that Awake() looks up, Update() does nothing.
 */
#include "combat/Weapon.h"

#include "combat/Bullet.h"
#include "combat/CarLabel.h"
#include "combat/WeaponManager.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/Runtime.h"
#include "platform/rooms/RoomService.h"

namespace chicane {

namespace {
// A cooldown counted down by frames of float seconds may come out a hair above zero on the
// frame it is due; that hair must not cost the shot a whole frame.
constexpr float kDueSlack = 1e-4f;
}  // namespace

Pose Weapon::ProjectilePose(bool fixed, const Pose& weapon, const Pose& templatePose) {
  if (fixed) return {{weapon.position.x, templatePose.position.y, weapon.position.z}, templatePose.rotation};
  // Pitch is the x angle: a weapon whose angles read (20, 90, 5) fires at (0, 90, 5).
  const Vector3 euler = weapon.rotation.EulerAngles();
  return {weapon.position, Quaternion::Euler(0, euler.y, euler.z)};
}

std::string Weapon::BulletResource() const { return bullet ? "Bullet/" + bullet->gameObject().name : std::string(); }

void Weapon::Awake() { weaponManager = gameObject().GetComponentInParent<WeaponManager>(); }

void Weapon::Update() {
  if (!weaponManager || !weaponManager->ControlsHere()) return;
  currentTime -= runtime().time().deltaTime;
  if (currentTime > kDueSlack || !isSelected || currentAmmo < 1) return;
  // Asked last, because for a computer driver the answer takes a search through the scene's cars.
  if (!weaponManager->TriggerHeld(*this)) return;
  Fire();
}

void Weapon::Fire() {
  if (!bullet) return;
  // Set, not added, so time below zero is not saved up for quick shots. A refused projectile has
  // to wait out the cooldown too.
  currentTime = cooldown;
  const Transform& proto = bullet->transform();
  const Pose pose = ProjectilePose(bullet->type == Bullet::BulletType::Fixed,
                                   {transform().position(), transform().rotation()},
                                   {proto.localPosition(), proto.localRotation()});
  GameObject& car = weaponManager->gameObject();
  const auto* carView = car.GetComponent<NetworkView>();
  NetworkObjects* net = runtime().services().Find<NetworkObjects>();
  GameObject* made = nullptr;
  if (net && net->rooms().InRoom()) {
    // The car's view id is passed along with the projectile; a car without a view passes 0.
    made = net->Instantiate(BulletResource(), pose.position, pose.rotation, 0,
                            {carView ? carView->viewId : std::int32_t{0}});
  } else {
    made = runtime().Instantiate(BulletResource(), pose.position, pose.rotation);
  }
  // A projectile the room would not take costs no ammunition.
  if (!made) return;
  if (auto* shot = made->GetComponent<Bullet>()) {
    shot->local = true;
    shot->SetShooter(&car);
  }
  currentAmmo -= 1;
  weaponManager->UpdateAmmo();
  runtime().log().Write("Shot: " + CarLabel(car) + " fired " + gameObject().name + " (" + bullet->gameObject().name +
                        "), " + std::to_string(currentAmmo) + " left");
}

}  // namespace chicane
