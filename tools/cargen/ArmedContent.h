#pragma once
// The armed cars "ArmedCar" + index, each the race car "Car" + index with three weapons, the
// projectile templates they fire ("Bullet/" + name), the pickups ("Collectable/" + name) and
// the "Explosion" a projectile ends with.
//
// What a car may have in flight stays far inside what the room lets one player keep alive:
// only the selected weapon fires, and no weapon outlives more than six of its projectiles.

#include <vector>

#include "CarContent.h"

namespace chicane::cargen {

[[nodiscard]] std::vector<ContentFile> ArmedContent();

}  // namespace chicane::cargen
