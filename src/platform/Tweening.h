#pragma once
// Endless tweens of interface values: from where a tween starts to its goal over a half cycle,
// back over as long, and so on for as long as the component that started it lives. They run
// on the Device's scaled frame clock, as routines of that component, so they pause with the
// game and end with their element.
// Implemented in engine/Tweening.cpp.

#include <functional>

#include "platform/Math.h"

namespace chicane {

class Component;

// `apply` takes the tween's value once a frame, from the frame it starts in.
void TweenBackAndForth(Component& owner, float from, float to, float halfCycleSeconds,
                       std::function<void(float)> apply);
void TweenBackAndForth(Component& owner, Vector2 from, Vector2 to, float halfCycleSeconds,
                       std::function<void(Vector2)> apply);

}  // namespace chicane
