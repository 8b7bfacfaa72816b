// The mouse as fingers: what a drag and the wheel look like to a component that reads touches.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "front/MouseTouches.h"

namespace chicane {
namespace {

using front::MouseTouches;
using Phase = TouchPhase;

std::string Describe(const std::vector<Touch>& touches) {
  // Indexed by the numeric value of the phase, so the order of these words has to follow the order
  // of TouchPhase.
  static const char* const kPhases[] = {"began", "moved", "stationary", "ended"};
  std::string s;
  for (const Touch& t : touches) {
    s += "#" + std::to_string(t.fingerId) + " " + kPhases[static_cast<int>(t.phase)] + " at (" +
         std::to_string(t.position.x) + ", " + std::to_string(t.position.y) + ") by (" +
         std::to_string(t.deltaPosition.x) + ", " + std::to_string(t.deltaPosition.y) + "); ";
  }
  return s.empty() ? "no touch" : s;
}

// Each frame: what the mouse did during it, then the touches that frame must show.
struct Frame {
  // May be null for a frame in which the mouse does nothing; Play then goes straight to reading
  // the touches.
  std::function<void(MouseTouches&)> mouse;
  std::vector<Touch> touches;
};

// One MouseTouches lives through the whole list, so each frame starts from the state the earlier
// ones left. The mouse acts before Frame() is called, which collects what happened since the last
// call. A mismatch does not stop the run, and the later frames are still compared.
void Play(const char* name, const std::vector<Frame>& frames) {
  MouseTouches mouse;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].mouse) frames[i].mouse(mouse);
    const std::vector<Touch> seen = mouse.Frame();
    EXPECT_EQ(seen, frames[i].touches) << name << ", frame " << i << ": " << Describe(seen);
  }
}

TEST(MouseTouches, ADragIsOneFingerThatBeginsMovesAndEnds) {
  Play("drag", {
                   {[](MouseTouches& m) { m.MoveTo({100, 50}); }, {}},
                   {[](MouseTouches& m) { m.Press({100, 50}); }, {{0, {100, 50}, {}, Phase::Began}}},
                   {nullptr, {{0, {100, 50}, {}, Phase::Stationary}}},
                   // Movements within a frame add up.
                   {[](MouseTouches& m) {
                      // The finger was last reported at (100, 50), so the two moves show as one
                      // step of (30, -10) to (130, 40).
                      m.MoveTo({110, 45});
                      m.MoveTo({130, 40});
                    },
                    {{0, {130, 40}, {30, -10}, Phase::Moved}}},
                   {[](MouseTouches& m) { m.Release({125, 40}); }, {{0, {125, 40}, {-5, 0}, Phase::Ended}}},
                   {nullptr, {}},
                   // Moving without the button touches nothing.
                   {[](MouseTouches& m) { m.MoveTo({300, 300}); }, {}},
               });
  Play("a click within one frame", {
                                       {[](MouseTouches& m) {
                                          // A touch shows one phase per frame, so the release is
                                          // held back: this frame shows Began, and the next one,
                                          // with no mouse event of its own, shows Ended.
                                          m.Press({10, 20});
                                          m.Release({10, 20});
                                        },
                                        {{0, {10, 20}, {}, Phase::Began}}},
                                       {nullptr, {{0, {10, 20}, {}, Phase::Ended}}},
                                       {nullptr, {}},
                                   });
  // The finger is already down, so a second press does not begin a new touch; it counts as a move
  // of (2, 0).
  Play("a second press while held", {
                                        {[](MouseTouches& m) { m.Press({10, 20}); }, {{0, {10, 20}, {}, Phase::Began}}},
                                        {[](MouseTouches& m) { m.Press({12, 20}); }, {{0, {12, 20}, {2, 0}, Phase::Moved}}},
                                    });
  Play("a release without a press", {{[](MouseTouches& m) { m.Release({10, 20}); }, {}}});
}

TEST(MouseTouches, TheWheelIsAPinchAroundThePointer) {
  // s is the spacing at which the first pinch starts, d how far each finger travels per wheel
  // step, so a step changes the spacing by 2 * d. Up one step gives s - 2d, down two gives s + 2d,
  // and the later step up from there returns to exactly s.
  constexpr float s = MouseTouches::kPinchStart, d = MouseTouches::kPinchStep;
  Play("wheel up closes the fingers, down spreads them",
       {
           {[](MouseTouches& m) {
              // The pointer's place when the wheel first turns becomes the middle of the pinch,
              // with the fingers to its left and right at the same height.
              m.MoveTo({200, 100});
              m.Wheel(1);
            },
            {{1, {200 - (s - 2 * d) / 2, 100}, {d, 0}, Phase::Moved},
             {2, {200 + (s - 2 * d) / 2, 100}, {-d, 0}, Phase::Moved}}},
           // The fingers stay where the pinch began though the pointer moves.
           {[](MouseTouches& m) {
              m.MoveTo({0, 0});
              m.Wheel(-2);
            },
            {{1, {200 - (s + 2 * d) / 2, 100}, {-2 * d, 0}, Phase::Moved},
             {2, {200 + (s + 2 * d) / 2, 100}, {2 * d, 0}, Phase::Moved}}},
           {nullptr,
            {{1, {200 - (s + 2 * d) / 2, 100}, {}, Phase::Ended}, {2, {200 + (s + 2 * d) / 2, 100}, {}, Phase::Ended}}},
           {nullptr, {}},
           // A new pinch starts at the pointer, with the spacing the last one left.
           {[](MouseTouches& m) { m.Wheel(1); },
            {{1, {-s / 2, 0}, {d, 0}, Phase::Moved}, {2, {s / 2, 0}, {-d, 0}, Phase::Moved}}},
       });
}

TEST(MouseTouches, APinchAtItsLimitStaysAndReportsNoMovement) {
  MouseTouches mouse;
  // Far more steps than the range holds, so the spacing stops at its lower limit.
  mouse.Wheel(1000);
  std::vector<Touch> t = mouse.Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_FLOAT_EQ(t[1].position.x - t[0].position.x, MouseTouches::kPinchClosest);
  // One more step cannot close the fingers further, yet both must still be reported as Moved, with
  // a zero delta, instead of the pinch ending.
  mouse.Wheel(1);
  t = mouse.Frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].phase, TouchPhase::Moved);
  EXPECT_EQ(t[0].deltaPosition, Vector2{});
  EXPECT_EQ(t[1].deltaPosition, Vector2{});
  mouse.Wheel(-1000);
  t = mouse.Frame();
  EXPECT_FLOAT_EQ(t[1].position.x - t[0].position.x, MouseTouches::kPinchWidest);
}

TEST(MouseTouches, APinchDuringADragComesFirst) {
  MouseTouches mouse;
  // The frame read after the press uses up the Began phase, so the next one shows the drag as
  // Moved.
  mouse.Press({50, 50});
  (void)mouse.Frame();
  mouse.MoveTo({60, 50});
  // Fingers 1 and 2 of the pinch are listed ahead of finger 0 of the drag, which keeps its own
  // movement of (10, 0) from the same frame.
  mouse.Wheel(-1);
  const std::vector<Touch> t = mouse.Frame();
  // Stops the test when a touch is missing, since the lines below index up to t[2].
  ASSERT_EQ(t.size(), 3u) << Describe(t);
  EXPECT_EQ(t[0].fingerId, 1);
  EXPECT_EQ(t[1].fingerId, 2);
  EXPECT_EQ(t[2], (Touch{0, {60, 50}, {10, 0}, Phase::Moved}));
}

}  // namespace
}  // namespace chicane
