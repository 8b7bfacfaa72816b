/*
 * Starts one tween from wherever the layout placed the image; without both a layout rectangle and
 * an image nothing moves.
 */
#include "handling/GuiDoMove.h"

#include "platform/Image.h"
#include "platform/LayoutRect.h"
#include "platform/Tweening.h"

namespace chicane {

void GuiDoMove::Start() {
  auto* rect = GetComponent<LayoutRect>();
  if (!rect || !GetComponent<Image>()) return;
  const Vector2 from = rect->anchoredPosition;
  TweenBackAndForth(*this, from, from + kOffset, kSeconds, [rect](Vector2 at) { rect->anchoredPosition = at; });
}

}  // namespace chicane
