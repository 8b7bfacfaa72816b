// The endless tweens of the interface: a label's pulsing alpha and an image's drift.

#include <gtest/gtest.h>

#include "handling/GuiDoFade.h"
#include "handling/GuiDoMove.h"
#include "platform/Image.h"
#include "platform/LayoutRect.h"
#include "platform/TextLabel.h"
#include "support/TestDevice.h"

namespace chicane::test {
namespace {

// The times sampled below are whole multiples of this step, 1.55 s being 31 frames, so each case
// reads the frame it names.
constexpr float kTweenFrame = 0.05f;

// Runs `d` up to `seconds` of game time.
void RunTo(Device& d, double seconds) {
  while (d.time().time < seconds - 1e-6) d.Frame(kTweenFrame);
}

// One leg runs from 0.05 to 3.05 s and the way back to 6.05 s. Halfway, at 1.55 s, the alpha is 1
// + (0.25 - 1) * 0.5 = 0.625. At 600.05 s a hundred round trips of 6 s have passed, so an error
// that grew per leg would show.
TEST(GuiDoFade, TakesTheAlphaToItsGoalAndBackEveryThreeSeconds) {
  TestDevice t;
  Device& d = t.Start();
  GameObject& hint = d.scene().CreateObject("Hint");
  auto& label = hint.AddComponent<TextLabel>();
  hint.AddComponent<GuiDoFade>();  // to 0.25 over 3 s
  struct Case {
    double at;
    float alpha;
  };
  // The tween starts in the first frame, at 0.05 s.
  for (const Case& c : {Case{0.05, 1}, Case{1.55, 0.625f}, Case{3.05, 0.25f}, Case{4.55, 0.625f}, Case{6.05, 1},
                        Case{7.55, 0.625f}, Case{600.05, 1}}) {
    // The device carries on from the previous case, so the times have to ascend.
    RunTo(d, c.at);
    EXPECT_NEAR(label.color.a, c.alpha, 1e-3f) << "at " << c.at << " s";
  }
}

TEST(GuiDoFade, PausesWithTheGameAndEndsWithItsLabel) {
  TestDevice t;
  Device& d = t.Start();
  GameObject& hint = d.scene().CreateObject("Hint");
  auto& label = hint.AddComponent<TextLabel>();
  hint.AddComponent<GuiDoFade>();
  RunTo(d, 1.55);
  d.SetTimeScale(0);
  // RunTo waits for game time to advance, which a scale of 0 prevents, so this counts frames with
  // RunFor instead.
  d.RunFor(5, kTweenFrame);
  EXPECT_NEAR(label.color.a, 0.625f, 1e-3f);
  d.SetTimeScale(1);
  d.scene().Destroy(hint);
  d.Frame(kTweenFrame);
  EXPECT_EQ(d.scene().routines().Running(), 0u);
}

// The end is relative to where the rect stood: (100, -50) plus (-45, 45) gives (55, -5), and half
// the offset gives (77.5, -27.5).
TEST(GuiDoMove, DriftsByItsOffsetOverTwentySecondsAndBack) {
  TestDevice t;
  Device& d = t.Start();
  GameObject& arrow = d.scene().CreateObject("Arrow");
  arrow.AddComponent<Image>();
  auto& rect = arrow.AddComponent<LayoutRect>();
  rect.anchoredPosition = {100, -50};
  arrow.AddComponent<GuiDoMove>();
  struct Case {
    double at;
    Vector2 position;
  };
  for (const Case& c : {Case{0.05, {100, -50}}, Case{10.05, {77.5f, -27.5f}}, Case{20.05, {55, -5}},
                        Case{30.05, {77.5f, -27.5f}}, Case{40.05, {100, -50}}}) {
    RunTo(d, c.at);
    EXPECT_NEAR(rect.anchoredPosition.x, c.position.x, 0.01f) << "at " << c.at << " s";
    EXPECT_NEAR(rect.anchoredPosition.y, c.position.y, 0.01f) << "at " << c.at << " s";
  }
}

}  // namespace
}  // namespace chicane::test
