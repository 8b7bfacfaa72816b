/*
 * Starts one tween from the label's own alpha, which writes back into the label; without a label
 * nothing happens.
 */
#include "handling/GuiDoFade.h"

#include "platform/TextLabel.h"
#include "platform/Tweening.h"

namespace chicane {

void GuiDoFade::Start() {
  auto* label = GetComponent<TextLabel>();
  if (!label) return;
  TweenBackAndForth(*this, label->color.a, fade, time, [label](float alpha) { label->color.a = alpha; });
}

}  // namespace chicane
