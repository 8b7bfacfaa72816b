#pragma once
// A projectile: it flies straight ahead (`Ranged`) or stays where it was dropped (`Fixed`),
// hands its hit to its effect, and ends on touching the level or when its lifetime runs out.
// The lifetime is counted on every device from its own copy's creation: a projectile whose
// shooter has left still ends everywhere, the room's new owner of it removing it from the
// room.
//
// The creation data carries the view id of the shooting car, so that every device can name
// the shooter.

#include <cstdint>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/NetworkCreationObserver.h"
#include "platform/Ref.h"

namespace chicane {

class BulletEffect;

class Bullet : public Component, public NetworkCreationObserver {
 public:
  enum class BulletType : std::uint8_t {
    Ranged = 0,  // moves forward every frame
    Fixed = 1,   // does not move
  };

  BulletType type = BulletType::Ranged;
  float projectileSpeed = 100;  // metres per second, Ranged only
  float lifetime = 3;           // seconds left
  bool local = false;           // this device fired it
  bool wasHitCalled = false;    // the lifetime has ended it
  BulletEffect* bulletEffect = nullptr;

  static void Fields(auto& f) {
    f.Field("type", &Bullet::type);
    f.Field("projectileSpeed", &Bullet::projectileSpeed);
    f.Field("lifetime", &Bullet::lifetime);
  }

  // Metres a Ranged projectile covers in its lifetime; 0 for a Fixed one.
  [[nodiscard]] float Range() const;

  // Called by the hit car's Damage on the car's own device: the effect acts once.
  void EventHit(GameObject& car);
  // Not yet hit nor ended on this device.
  [[nodiscard]] bool CanHit() const;
  // Ends the projectile on every device.
  void EventWasHit();

  // The car that fired it, when this device has it.
  [[nodiscard]] GameObject* Shooter() const { return shooter_.get(); }
  void SetShooter(GameObject* car) { shooter_ = car; }

  void OnNetworkInstantiate(std::int32_t creator) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool hit_ = false;
  Ref<GameObject> shooter_;
};

}  // namespace chicane
