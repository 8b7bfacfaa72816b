#pragma once
// The mouse as a touch screen, for components that read fingers. Dragging with the left
// button is one finger (id 0): it begins where the button goes down, moves with the pointer
// and ends the frame after the button comes up. Each wheel notch is a pinch of two fingers
// (ids 1 and 2) side by side around the pointer: a notch up (away from the person) brings
// them together, a notch down spreads them; they end the frame after the wheel stops. The
// pinch fingers come first, so that a reader of the first two touches sees the pinch.
//
// Positions are pixels from the window's bottom-left corner, y up, as touches are.

#include <vector>

#include "platform/Math.h"
#include "platform/Touch.h"

namespace chicane::front {

class MouseTouches {
 public:
  // How far apart the pinch fingers start, how far each moves per notch, and the closest
  // and widest spacing (a pinch at its limit reports no movement).
  static constexpr float kPinchStart = 400, kPinchStep = 15, kPinchClosest = 40, kPinchWidest = 2000;

  void Press(Vector2 at);
  void MoveTo(Vector2 at);
  void Release(Vector2 at);
  // Positive notches turn the wheel up.
  void Wheel(float notches);

  // This frame's fingers; what happens from now on belongs to the next frame.
  [[nodiscard]] std::vector<Touch> Frame();

 private:
  Vector2 pointer_;
  bool held_ = false, began_ = false, released_ = false;
  Vector2 dragMoved_;
  float notches_ = 0;
  bool pinching_ = false;
  float spacing_ = kPinchStart;
  Vector2 pinchAt_;
};

}  // namespace chicane::front
