#include "platform/Tweening.h"

// The tweening headers use the fixed-width integers without including their header.
#include <cstdint>
#include <tweeny/tweeny.h>

#include <cmath>
#include <utility>

#include "platform/Component.h"
#include "platform/Runtime.h"

namespace chicane {

namespace {

// tweeny places a tween at whole units of its length: a million of them place it finer than
// any frame can show.
constexpr int kTweenUnits = 1'000'000;

// Where in its tween a back-and-forth stands after `elapsed` seconds of a half cycle of
// `half` seconds: 0 at the start, 1 at the goal, back to 0 at the end of the cycle.
float BackAndForthProgress(double elapsed, double half) {
  const double p = elapsed / half;
  return static_cast<float>(p <= 1 ? p : 2 - p);
}

template <typename Tween, typename Apply, typename Read>
Routine RunBackAndForth(const Runtime& runtime, Tween tween, double half, Apply apply, Read read) {
  double elapsed = 0;
  for (;;) {
    apply(read(tween.peek(BackAndForthProgress(elapsed, half))));
    co_await WaitFrame{};
    // Kept within one cycle, so that the tween runs as smoothly after hours as at first.
    elapsed = std::fmod(elapsed + runtime.time().deltaTime, 2 * half);
  }
}

}  // namespace

void TweenBackAndForth(Component& owner, float from, float to, float halfCycleSeconds,
                       std::function<void(float)> apply) {
  if (!(halfCycleSeconds > 0)) {
    apply(to);
    return;
  }
  auto tween = tweeny::from(from).to(to).during(kTweenUnits).via(tweeny::easing::linear);
  owner.StartRoutine(RunBackAndForth(owner.runtime(), std::move(tween), halfCycleSeconds, std::move(apply),
                                     [](float v) { return v; }));
}

void TweenBackAndForth(Component& owner, Vector2 from, Vector2 to, float halfCycleSeconds,
                       std::function<void(Vector2)> apply) {
  if (!(halfCycleSeconds > 0)) {
    apply(to);
    return;
  }
  auto tween = tweeny::from(from.x, from.y).to(to.x, to.y).during(kTweenUnits).via(tweeny::easing::linear);
  owner.StartRoutine(RunBackAndForth(owner.runtime(), std::move(tween), halfCycleSeconds, std::move(apply),
                                     [](const auto& v) { return Vector2{v[0], v[1]}; }));
}

}  // namespace chicane
