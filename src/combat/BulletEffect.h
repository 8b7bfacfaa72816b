#pragma once
// What a projectile does to the car it hits, and how it ends. Every device holds a copy of a
// projectile; each copy ends once, whatever meets on that device first (a hit, the level, the
// lifetime, a "Finish" from another device) and whatever follows changes nothing: one end,
// one explosion, per device.

#include "platform/Component.h"

namespace chicane {

class BulletEffect : public Component {
 public:
  BulletEffect();

  // The hit car's own device calls it once per projectile; the base does nothing.
  virtual void Hit(GameObject& car);
  // Ends the projectile here and on every other device.
  void PreFinish();
  // Ends the projectile on this device only; also the receiver of "Finish".
  virtual void Finish();

  [[nodiscard]] bool finished() const { return finished_; }

 protected:
  // True the first time, when the caller goes on to end the projectile; false once it has.
  bool BeginFinish();
  // The local "Explosion" at the projectile's pose, then the end of the projectile.
  void ExplodeAndEnd();

 private:
  bool finished_ = false;
};

}  // namespace chicane
