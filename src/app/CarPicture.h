#pragma once
// A car seen from its left side, drawn from the solids its shown parts are made of: the
// picture by which the lobby and the race's player panels tell the car models apart. The
// car's nose points right; what lies outside the car is transparent.

#include "front/SpritePictures.h"

namespace chicane {
class GameObject;
}

namespace chicane::app {

// Nothing of the car is drawn when it has no shown solid.
[[nodiscard]] front::SpritePixels DrawCarSide(const GameObject& car, int width, int height);

}  // namespace chicane::app
