#pragma once
// One finger on the screen as one frame sees it.

#include "platform/Math.h"

namespace chicane {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels from the window's bottom-left corner, y up
  Vector2 deltaPosition;  // movement since the last frame, in the same pixels
  TouchPhase phase = TouchPhase::Began;
  friend bool operator==(const Touch&, const Touch&) = default;
};

}  // namespace chicane
