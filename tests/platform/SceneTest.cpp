// What the frame loop keeps between frames: the components it calls per phase, and the
// look-ups by type it answers from memory until the scene changes.

#include "platform/Scene.h"

#include <gtest/gtest.h>

#include "support/TestDevice.h"

namespace chicane::test {
namespace {

// Counts the calls of the one hook it overrides.
class OnlyLate : public Component {
 public:
  int lateUpdates = 0;

 protected:
  void LateUpdate() override { ++lateUpdates; }
};

class Marker : public Component {};

TEST(FramePhases, AComponentKeepsTheHooksItOverridesAndTheOthersAreDroppedAlone) {
  TestDevice t;
  Device& device = t.Start();
  auto& late = device.scene().CreateObject("Late").AddComponent<OnlyLate>();
  auto& both = device.scene().CreateObject("Both").AddComponent<Recorder>();
  for (int i = 0; i < 5; ++i) device.Frame(0.02f);
  EXPECT_EQ(late.lateUpdates, 5);
  EXPECT_EQ(both.updates, 5);
  EXPECT_EQ(both.fixedUpdates, 5);

  // Off and on again: the hooks it has come back, from its own list.
  late.SetEnabled(false);
  device.Frame(0.02f);
  late.SetEnabled(true);
  device.Frame(0.02f);
  EXPECT_EQ(late.lateUpdates, 6);
}

TEST(FoundTypes, ALookUpByTypeFollowsEveryChangeOfTheScene) {
  TestDevice t;
  Device& device = t.Start();
  Scene& scene = device.scene();
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);

  GameObject& first = scene.CreateObject("First");
  Marker& a = first.AddComponent<Marker>();  // added to an object already there
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), &a);

  GameObject& parent = scene.CreateObject("Parent");
  GameObject& child = scene.CreateObject("Child", &parent.transform());
  Marker& b = child.AddComponent<Marker>();
  EXPECT_EQ(scene.FindObjectsOfType<Marker>(), (std::vector<Marker*>{&a, &b}));

  first.SetActive(false);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), &b);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(true), &a);

  parent.SetActive(false);  // the child goes inactive with its parent
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
  parent.SetActive(true);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), &b);

  scene.Destroy(b);
  device.Frame(0.02f);  // b goes at the end of the frame
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{&a}));
  scene.Destroy(first);  // a destroyed object is not found even before it goes
  EXPECT_TRUE(scene.FindObjectsOfType<Marker>(true).empty());
}

}  // namespace
}  // namespace chicane::test
