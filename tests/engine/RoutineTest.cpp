// Routines wait on the scaled clock, resume between frames and end with their owner.

#include <gtest/gtest.h>

#include "support/TestDevice.h"

namespace chicane::test {
namespace {

// Notes each step it passes together with the frame count at that moment, so a test can check both
// the order of the steps and the exact frame in which each wait ended.
class Flasher : public Component {
 public:
  std::vector<std::string> steps;
  bool ready = false;

  Routine Sequence() {
    steps.push_back("begin@" + Now());
    co_await WaitSeconds{1.0f};
    steps.push_back("second@" + Now());
    co_await WaitFrame{};
    steps.push_back("frame@" + Now());
    // The condition is read through this, so a test ends the wait by setting ready and running a
    // frame.
    co_await WaitUntil{[this] { return ready; }};
    steps.push_back("ready@" + Now());
  }

 private:
  std::string Now() const { return std::to_string(runtime().time().frameCount); }
};

struct Routines : ::testing::Test {
  TestDevice t;
  Device& d = t.Start();
  Flasher& f = d.scene().CreateObject("f").AddComponent<Flasher>();
};

TEST_F(Routines, RunToTheFirstWaitAtOnceThenResumeWhenEachWaitIsOver) {
  f.StartRoutine(f.Sequence());
  EXPECT_EQ(f.steps, std::vector<std::string>{"begin@0"});
  for (int i = 0; i < 10; ++i) d.Frame(0.1f);  // time reaches 1.0 in frame 10
  EXPECT_EQ(f.steps.back(), "second@10");
  d.Frame(0.1f);
  EXPECT_EQ(f.steps.back(), "frame@11");
  // Frames 12 and 13 pass with ready still false, so the step count stays at 3 and the last step
  // lands in frame 14.
  d.Frame(0.1f);
  d.Frame(0.1f);
  EXPECT_EQ(f.steps.size(), 3u) << "still waiting for the condition";
  f.ready = true;
  d.Frame(0.1f);
  EXPECT_EQ(f.steps.back(), "ready@14");
  EXPECT_EQ(d.scene().routines().Running(), 0u);
}

TEST_F(Routines, WaitScaledTime) {
  d.SetTimeScale(0.5f);
  f.StartRoutine(f.Sequence());
  // 19 frames of 0.1 s at half speed make 0.95 s of scaled time, just short of the wait; the 20th
  // brings it to 1.0.
  for (int i = 0; i < 19; ++i) d.Frame(0.1f);
  EXPECT_EQ(f.steps.size(), 1u) << "1 s of scaled time takes 2 s at half speed";
  d.Frame(0.1f);
  EXPECT_EQ(f.steps.back(), "second@20");
}

TEST_F(Routines, EndWithTheirOwnerAndWithItsObjectsActivity) {
  f.StartRoutine(f.Sequence());
  f.gameObject().SetActive(false);
  EXPECT_EQ(d.scene().routines().Running(), 0u);
  // Waking the object does not bring the ended routine back, so a new one is started to test the
  // other way of ending, destruction.
  f.gameObject().SetActive(true);
  f.StartRoutine(f.Sequence());
  // From here on the test asks only the scene and no longer touches f, whose object is being
  // destroyed.
  d.scene().Destroy(f.gameObject());
  d.RunFor(2.0, 0.1f);  // would have passed every wait but the condition
  EXPECT_EQ(d.scene().routines().Running(), 0u);
}

}  // namespace
}  // namespace chicane::test
