/*
 * Turns mouse events into touches: the button becomes finger 0, the wheel a pinch of fingers 1 and
 * 2. The event methods only add up what happened; Frame reports the sum and clears it, so it
 * should run once per frame.
 */
#include "front/MouseTouches.h"

#include <algorithm>

namespace chicane::front {

void MouseTouches::Press(Vector2 at) {
  // A second press while held counts as a move, so a touch cannot begin twice.
  if (held_) {
    MoveTo(at);
    return;
  }
  pointer_ = at;
  held_ = began_ = true;
  released_ = false;
  dragMoved_ = {};
}

void MouseTouches::MoveTo(Vector2 at) {
  if (held_) dragMoved_ = {dragMoved_.x + at.x - pointer_.x, dragMoved_.y + at.y - pointer_.y};
  pointer_ = at;
}

void MouseTouches::Release(Vector2 at) {
  if (!held_) return;
  MoveTo(at);
  held_ = false;
  released_ = true;
}

void MouseTouches::Wheel(float notches) { notches_ += notches; }

std::vector<Touch> MouseTouches::Frame() {
  std::vector<Touch> touches;
  if (notches_ != 0) {
    // The pinch stays centred where the pointer was at its first notch, even if the mouse moves
    // on.
    if (!pinching_) pinchAt_ = pointer_;
    const float before = spacing_;
    // Positive notches bring the fingers together, each by one step per notch, until the closest
    // spacing stops them.
    spacing_ = std::clamp(spacing_ - 2 * kPinchStep * notches_, kPinchClosest, kPinchWidest);
    const float half = (spacing_ - before) * 0.5f;
    touches.push_back({1, {pinchAt_.x - spacing_ * 0.5f, pinchAt_.y}, {-half, 0}, TouchPhase::Moved});
    touches.push_back({2, {pinchAt_.x + spacing_ * 0.5f, pinchAt_.y}, {half, 0}, TouchPhase::Moved});
    pinching_ = true;
    notches_ = 0;
  } else if (pinching_) {
    // The first frame without a notch lifts both fingers.
    touches.push_back({1, {pinchAt_.x - spacing_ * 0.5f, pinchAt_.y}, {}, TouchPhase::Ended});
    touches.push_back({2, {pinchAt_.x + spacing_ * 0.5f, pinchAt_.y}, {}, TouchPhase::Ended});
    pinching_ = false;
  }
  if (began_) {
    // A press and release within one frame still shows as a touch that began, then ended.
    touches.push_back({0, pointer_, {}, TouchPhase::Began});
    // released_ stays set, so a click within one frame gets its Ended in the next, unless a new
    // press clears it.
    began_ = false;
  } else if (released_) {
    touches.push_back({0, pointer_, dragMoved_, TouchPhase::Ended});
    released_ = false;
  } else if (held_) {
    const bool moved = dragMoved_.x != 0 || dragMoved_.y != 0;
    touches.push_back({0, pointer_, dragMoved_, moved ? TouchPhase::Moved : TouchPhase::Stationary});
  }
  dragMoved_ = {};
  return touches;
}

}  // namespace chicane::front
