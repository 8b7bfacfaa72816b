/*
 * Runs the overlay's fades as routines. Fade stops the one running, then starts FadeOut or FadeIn,
 * which set the alpha through Show once a frame and finish with Hide. Show and Hide use the
 * overlay untested, so Fade checks it first.
 */
#include "platform/OverlayFader.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/Runtime.h"

namespace chicane {

void OverlayFader::Fade(Color colour, float seconds, FadeDirection direction) {
  if (!overlay) return;
  StopAllRoutines();
  StartRoutine(direction == FadeDirection::Out ? FadeOut(colour, seconds) : FadeIn(colour, seconds));
}

bool OverlayFader::Showing() const { return overlay && overlay->gameObject().activeInHierarchy(); }

void OverlayFader::Show(Color colour, float alpha) {
  colour.a = alpha;
  overlay->color = colour;
  overlay->gameObject().SetActive(true);
}

void OverlayFader::Hide() { overlay->gameObject().SetActive(false); }

// A length of 0 or less fades in one step.
Routine OverlayFader::FadeOut(Color colour, float seconds) {
  float alpha = 0;
  Show(colour, alpha);
  while (alpha < 1) {
    co_await WaitFrame{};
    // At 0.02 seconds a frame, a 2-second fade gains 0.01 each frame, about 100 frames in all. The
    // cap makes the last step land on exactly 1.
    alpha = seconds > 0 ? std::min(1.0f, alpha + runtime().time().deltaTime / seconds) : 1.0f;
    Show(colour, alpha);
  }
  co_await WaitSeconds{kHoldAfterOutSeconds};
  Hide();
}

Routine OverlayFader::FadeIn(Color colour, float seconds) {
  float alpha = 1;
  Show(colour, alpha);
  while (alpha > 0) {
    co_await WaitFrame{};
    if (runtime().time().timeSinceLevelLoad <= kSettleSeconds) continue;
    alpha = seconds > 0 ? std::max(0.0f, alpha - runtime().time().deltaTime / seconds) : 0.0f;
    Show(colour, alpha);
  }
  Hide();
}

}  // namespace chicane
