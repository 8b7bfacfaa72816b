#pragma once
// The car's side of contacts with projectiles and pickups, heard on the device that drives
// the car: a projectile of another player hits it, a pickup is collected by it.

#include "platform/Component.h"

namespace chicane {

class Damage : public Component {
 protected:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace chicane
