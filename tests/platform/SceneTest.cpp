// What the frame loop keeps between frames: the components it calls per phase, and the
// look-ups by type it answers from memory until the scene changes.

#include "platform/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
class Flag : public Marker {};
class Sign {
 public:
  virtual ~Sign() = default;
};
// The interface comes second, so its pointer is not the component's address.
class Post : public Component, public Sign {};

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

// A started component ticks while it is enabled, alive and on an active object: each way of
// stopping it is tried alone, with the way back where there is one.
TEST(FramePhases, AComponentTicksExactlyWhileEnabledAliveAndActive) {
  struct World {
    Scene& scene;
    GameObject& parent;
    GameObject& object;
    GameObject& asleep;  // inactive, elsewhere in the scene
    Recorder& r;
  };
  struct Case {
    const char* what;
    std::function<void(World&)> stop;
    std::function<void(World&)> resume;  // empty where nothing brings it back
  };
  const Case cases[] = {
      {"disabled", [](World& w) { w.r.SetEnabled(false); }, [](World& w) { w.r.SetEnabled(true); }},
      {"its object inactive", [](World& w) { w.object.SetActive(false); },
       [](World& w) { w.object.SetActive(true); }},
      {"its parent inactive", [](World& w) { w.parent.SetActive(false); },
       [](World& w) { w.parent.SetActive(true); }},
      {"moved under an inactive object",
       [](World& w) { w.object.transform().SetParent(&w.asleep.transform(), false); },
       [](World& w) { w.object.transform().SetParent(&w.parent.transform(), false); }},
      {"ended alone", [](World& w) { w.scene.Destroy(w.r); }, {}},
      {"ended with its parent", [](World& w) { w.scene.Destroy(w.parent); }, {}},
  };
  using ::testing::ElementsAre;
  using ::testing::HasSubstr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDevice t;
    Device& device = t.Start();
    Scene& scene = device.scene();
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& object = scene.CreateObject("Object", &parent.transform());
    GameObject& asleep = scene.CreateObject("Asleep");
    asleep.SetActive(false);
    World w{scene, parent, object, asleep, object.AddComponent<Recorder>()};
    device.Frame(0.02f);
    t.Take();

    c.stop(w);
    device.Frame(0.02f);
    EXPECT_THAT(t.Take(), ::testing::Each(::testing::Not(HasSubstr("Update"))));
    if (!c.resume) continue;
    c.resume(w);
    t.Take();
    device.Frame(0.02f);
    EXPECT_THAT(t.Take(), ElementsAre("r:FixedUpdate", "r:Update"));
  }
}

// Components tick in the order they were made, whenever each starts: one that waits on an
// inactive object or disabled, or is made on the way, takes its place among the others.
TEST(FramePhases, ComponentsTickInTheOrderTheyWereMadeHoweverLateTheyStart) {
  TestDevice t;
  Device& device = t.Start();
  Scene& scene = device.scene();
  const auto make = [&](const char* label, GameObject& object) -> Recorder& {
    Recorder& r = object.AddComponent<Recorder>();
    r.label = label;
    return r;
  };
  GameObject& asleep = scene.CreateObject("Asleep");
  asleep.SetActive(false);
  make("first", scene.CreateObject("First"));
  make("waits inactive", asleep);
  Recorder& disabled = make("waits disabled", scene.CreateObject("Disabled"));
  disabled.SetEnabled(false);
  GameObject& last = scene.CreateObject("Last");
  make("last", last);
  const auto updates = [&] {
    std::vector<std::string> order;
    for (const std::string& line : t.Take())
      if (line.ends_with(":Update")) order.push_back(line.substr(0, line.size() - 7));
    return order;
  };
  using ::testing::ElementsAre;
  device.Frame(0.02f);
  EXPECT_THAT(updates(), ElementsAre("first", "last"));

  asleep.SetActive(true);
  disabled.SetEnabled(true);
  device.Frame(0.02f);
  EXPECT_THAT(updates(), ElementsAre("first", "waits inactive", "waits disabled", "last"));

  // A part made later on an object made earlier still comes after everything made before it.
  make("added to the first", *scene.Find("First"));
  device.Frame(0.02f);
  EXPECT_THAT(updates(), ElementsAre("first", "waits inactive", "waits disabled", "last", "added to the first"));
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

TEST(FoundTypes, EachTypeIsKeptApartThroughBasesAndInterfaces) {
  TestDevice t;
  Scene& scene = t.Start().scene();
  GameObject& one = scene.CreateObject("One");
  Marker& marker = one.AddComponent<Marker>();
  Post& post = one.AddComponent<Post>();
  GameObject& two = scene.CreateObject("Two");
  Flag& flag = two.AddComponent<Flag>();
  Post& other = two.AddComponent<Post>();
  // Asked in turns, each from memory after its first time.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(), (std::vector<Marker*>{&marker, &flag})) << round;
    EXPECT_EQ(scene.FindObjectsOfType<Flag>(), (std::vector<Flag*>{&flag})) << round;
    EXPECT_EQ(scene.FindObjectsOfType<Sign>(), (std::vector<Sign*>{&post, &other})) << round;
    EXPECT_EQ(scene.FindObjectOfType<Sign>(), static_cast<Sign*>(&post)) << round;
    EXPECT_EQ(scene.FindObjectOfType<Post>(), &post) << round;
    EXPECT_EQ(scene.FindObjectOfType<Flag>(true), &flag) << round;
  }
}

}  // namespace
}  // namespace chicane::test
