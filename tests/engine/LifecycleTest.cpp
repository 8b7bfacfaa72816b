// The hook order and frame semantics that game components rely on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestDevice.h"

namespace chicane::test {
namespace {

using ::testing::ElementsAre;

// Drives a test device by hand, one Frame at a time, and checks the hooks, clocks and lookups that
// its components depend on. Where hook order matters, a test reads the log with Take, which also
// empties it, so a check covers what happened since the last Take. Small components that act
// inside their own hooks create the awkward cases, such as an object spawned in mid-frame. The
// last tests leave the fixture and cover finding objects and sending messages.
class Lifecycle : public ::testing::Test {
 protected:
  TestDevice t;
  Device& d = t.Start();

  // The label is set after AddComponent returns. On an active object Awake and OnEnable have run
  // by then and log the default r; under an inactive parent they run later and log the given
  // label.
  Recorder& Make(const std::string& label, Transform* parent = nullptr) {
    auto& r = d.scene().CreateObject(label, parent).AddComponent<Recorder>();
    r.label = label;
    return r;
  }
};

TEST_F(Lifecycle, CreationWakesAtOnceAndStartsBeforeTheFirstStepAndFrame) {
  // Awake runs with the label still at its default: it is called inside AddComponent.
  Make("a");
  EXPECT_THAT(t.Take(), ElementsAre("r:Awake", "r:OnEnable"));
  d.Frame(0.02f);
  EXPECT_THAT(t.Take(), ElementsAre("a:Start", "a:FixedUpdate", "a:Update"));
  d.Frame(0.02f);
  EXPECT_THAT(t.Take(), ElementsAre("a:FixedUpdate", "a:Update"));
}

// Creates a Recorder on a new object from inside its own Update, once.
class Spawner : public Component {
 public:
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    auto& r = runtime().scene().CreateObject("child").AddComponent<Recorder>();
    r.label = "child";
  }
};

TEST_F(Lifecycle, AnObjectMadeMidFrameStartsBeforeItsFirstUpdateAndNotInTheSameFrame) {
  d.scene().CreateObject("spawner").AddComponent<Spawner>();
  d.Frame(0.02f);
  t.Take();  // the child's Awake and OnEnable ran inside the spawner's Update
  d.Frame(0.02f);
  EXPECT_THAT(t.Take(), ElementsAre("child:Start", "child:FixedUpdate", "child:Update"));
}

TEST_F(Lifecycle, FixedStepsFollowTheClockNotTheFrameCount) {
  Recorder& r = Make("a");
  d.Frame(0.05f);  // 2 steps of 0.02 owed, 0.01 carried
  EXPECT_EQ(r.fixedUpdates, 2);
  d.Frame(0.01f);  // the carried 0.01 completes a third
  EXPECT_EQ(r.fixedUpdates, 3);
  d.SetTimeScale(0);
  // Scaled by 0, half a second is no game time, so the step count stays at 3. The Update count
  // reaches 3 too, one for each of the frames of 0.05, 0.01 and 0.5.
  d.Frame(0.5f);
  EXPECT_EQ(r.fixedUpdates, 3) << "a paused clock owes no steps";
  EXPECT_EQ(r.updates, 3) << "frames still run while paused";
}

// A machine that stalls for seconds (a starved process, a slow phone) plays a slower game,
// not a different one: the race clock counts no time in which the cars did not move.
TEST_F(Lifecycle, AStalledFrameSlowsTheGameAndKeepsItsClocksAndStepsTogether) {
  Recorder& r = Make("a");
  const float most = DeviceOptions{}.maximumDeltaTime;
  const float step = d.time().fixedDeltaTime;
  d.Frame(0.02f);
  // The cap holds for game time after scaling: 2 seconds are 2 at scale 1 and 6 at scale 3, yet
  // both must advance the clock by the same maximum.
  for (const float timeScale : {1.0f, 3.0f}) {
    SCOPED_TRACE(timeScale);
    d.SetTimeScale(timeScale);
    const FrameClock before = d.time();
    const int stepsBefore = r.fixedUpdates;
    d.Frame(2.0f);
    const FrameClock& after = d.time();
    EXPECT_FLOAT_EQ(after.deltaTime, most);
    EXPECT_NEAR(after.time - before.time, most, 1e-6);
    EXPECT_NEAR(after.timeSinceLevelLoad - before.timeSinceLevelLoad, most, 1e-6);
    EXPECT_FLOAT_EQ(after.unscaledDeltaTime, 2.0f);
    EXPECT_NEAR(after.unscaledTime - before.unscaledTime, 2.0, 1e-6);
    // The steps owed cover the game time so far, with less than one step carried.
    EXPECT_LE(r.fixedUpdates * step, after.time + 1e-5);
    // Together with the check above, this pins the count: at a game time of 0.05 and a step of
    // 0.02, 2 steps fit, since 0.04 <= 0.05 < 0.06. The 1e-5 absorbs rounding in the sums.
    EXPECT_GT((r.fixedUpdates + 1) * step, after.time + 1e-5);
    EXPECT_GT(r.fixedUpdates, stepsBefore);
  }
}

TEST_F(Lifecycle, ADisabledComponentGetsNoFrameOrStepHooksAndStartsWhenEnabled) {
  Recorder& r = Make("a");
  // Disabled before any frame has run, so Start is still owed; it must wait for the first frame
  // after enabling.
  r.SetEnabled(false);
  t.Take();
  d.Frame(0.02f);
  EXPECT_TRUE(t.Take().empty());
  r.SetEnabled(true);
  d.Frame(0.02f);
  EXPECT_THAT(t.Take(), ElementsAre("a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update"));
  r.SetEnabled(false);
  EXPECT_THAT(t.Take(), ElementsAre("a:OnDisable"));
}

TEST_F(Lifecycle, AnInactiveObjectSleepsUntilActivatedAndItsChildrenFollow) {
  GameObject& parent = d.scene().CreateObject("p");
  parent.SetActive(false);
  Make("child", &parent.transform());
  EXPECT_TRUE(t.Take().empty()) << "no Awake on an inactive object";
  d.Frame(0.02f);
  EXPECT_TRUE(t.Take().empty());
  parent.SetActive(true);
  EXPECT_THAT(t.Take(), ElementsAre("child:Awake", "child:OnEnable"));
  parent.SetActive(false);
  EXPECT_THAT(t.Take(), ElementsAre("child:OnDisable"));
}

// Notes, in each hook, which of the objects it watches are active.
class Watcher : public Component {
 public:
  std::vector<GameObject*> watched;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }

 private:
  // Writes a line such as "watch:Awake c+ g-", a plus marking an active object. It asks
  // activeInHierarchy because switching the parent leaves the children's own flags on, so those
  // would show no change.
  void Note(const std::string& hook) {
    std::string line = "watch:" + hook;
    for (const GameObject* o : watched) line += " " + o->name + (o->activeInHierarchy() ? "+" : "-");
    runtime().log().Write(line);
  }
};

TEST_F(Lifecycle, AnObjectsHooksRunOnceItsWholeSubtreeHasChangedAndParentsGoFirst) {
  GameObject& parent = d.scene().CreateObject("p");
  parent.SetActive(false);
  auto& watcher = parent.AddComponent<Watcher>();
  Recorder& child = Make("c", &parent.transform());
  Recorder& grandchild = Make("g", &child.transform());
  watcher.watched = {&child.gameObject(), &grandchild.gameObject()};

  parent.SetActive(true);
  // The watcher sees c+ g+ before c or g has woken: the active state changes across the whole
  // subtree first, and the hooks follow, parent before child.
  EXPECT_THAT(t.Take(), ElementsAre("watch:Awake c+ g+", "watch:OnEnable c+ g+", "c:Awake", "c:OnEnable",
                                    "g:Awake", "g:OnEnable"));
  parent.SetActive(false);
  EXPECT_THAT(t.Take(), ElementsAre("watch:OnDisable c- g-", "c:OnDisable", "g:OnDisable"));
}

// Switches its child off and on again as it wakes.
class Flicker : public Component {
 public:
  GameObject* child = nullptr;

 protected:
  // child is used without a null check, so it must be set before this object wakes; the test keeps
  // the parent inactive until then.
  void Awake() override {
    child->SetActive(false);
    child->SetActive(true);
  }
};

TEST_F(Lifecycle, AChildSwitchedOffAndOnByItsParentsAwakeWakesOnce) {
  GameObject& parent = d.scene().CreateObject("p");
  parent.SetActive(false);
  auto& flicker = parent.AddComponent<Flicker>();
  flicker.child = &Make("c", &parent.transform()).gameObject();
  // Two things could wake the child here, the switch inside Flicker's Awake and the parent's own
  // activation. The log must show one waking, and no OnDisable for switching off a child that had
  // not yet woken.
  parent.SetActive(true);
  EXPECT_THAT(t.Take(), ElementsAre("c:Awake", "c:OnEnable"));
}

TEST_F(Lifecycle, DestroyEndsTheObjectAndItsChildrenAtTheEndOfTheFrame) {
  Recorder& parent = Make("p");
  Make("c", &parent.transform());
  d.Frame(0.02f);
  t.Take();
  d.scene().Destroy(parent.gameObject());
  EXPECT_TRUE(t.Take().empty()) << "destruction waits for the end of the frame";
  EXPECT_EQ(d.scene().Find("p"), nullptr) << "but finds no longer see it";
  // Taken while the object still exists. After the next Frame, parent refers to a destroyed
  // component, so the check goes through ref, which turns null.
  Ref<Component> ref(&parent);
  d.Frame(0.02f);
  // Neither object has FixedUpdate or Update in the frame that ends it, and p gets both its
  // closing hooks before c gets any.
  EXPECT_THAT(t.Take(), ElementsAre("p:OnDisable", "p:OnDestroy", "c:OnDisable", "c:OnDestroy"));
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(d.scene().objects().empty());
}

TEST_F(Lifecycle, SceneLoadEndsAllButKeptObjectsAndWakesTheNewSceneTogether) {
  t.content.AddScene("Next", Doc("Next.json", R"({"objects": [
      {"name": "first", "components": [{"type": "Recorder", "fields": {"label": "first"}}]},
      {"name": "second", "components": [{"type": "Recorder", "fields": {"label": "second"}}]}]})"));
  Recorder& kept = Make("kept");
  d.scene().KeepAcrossLoads(kept.gameObject());
  Make("gone");
  d.Frame(0.02f);
  t.Take();

  d.LoadScene("Next");
  d.Frame(0.02f);
  // The frame finishes before the switch; fields are set before any Awake.
  EXPECT_THAT(t.Take(), ElementsAre("kept:FixedUpdate", "gone:FixedUpdate", "kept:Update", "gone:Update",
                                    "gone:OnDisable", "gone:OnDestroy", "first:Awake", "first:OnEnable",
                                    "second:Awake", "second:OnEnable"));
  EXPECT_EQ(d.sceneName(), "Next");
  // The switch follows that frame's steps and updates, so none of its 0.02 counts toward the new
  // scene.
  EXPECT_EQ(d.time().timeSinceLevelLoad, 0);
  d.Frame(0.02f);
  // kept had its Start in the old scene and does not get a second; it also runs ahead of the newly
  // loaded objects.
  EXPECT_THAT(t.Take(), ElementsAre("first:Start", "second:Start", "kept:FixedUpdate", "first:FixedUpdate",
                                    "second:FixedUpdate", "kept:Update", "first:Update", "second:Update"));
}

TEST_F(Lifecycle, LoadingAMissingSceneKeepsTheCurrentOne) {
  Make("a");
  d.LoadScene("Nowhere");
  d.Frame(0.02f);
  EXPECT_NE(d.scene().Find("a"), nullptr);
  EXPECT_TRUE(d.log().Contains("Scene 'Nowhere' is not in the content; staying in ''"));
}

TEST(Finds, ByTypeTagAndNameSkipInactiveObjectsUnlessAsked) {
  TestDevice t;
  Device& d = t.Start();
  GameObject& root = d.scene().CreateObject("root");
  GameObject& hidden = d.scene().CreateObject("hidden", &root.transform());
  hidden.tag = "MAIN";
  hidden.AddComponent<Recorder>().label = "hidden";
  hidden.SetActive(false);

  EXPECT_EQ(d.scene().FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(d.scene().FindObjectOfType<Recorder>(true)->label, "hidden");
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true)->label, "hidden");
  EXPECT_EQ(d.scene().FindWithTag("MAIN"), nullptr);
  EXPECT_EQ(d.scene().Find("root/hidden"), nullptr);

  hidden.SetActive(true);
  EXPECT_EQ(d.scene().FindWithTag("MAIN"), &hidden);
  EXPECT_EQ(d.scene().Find("root/hidden"), &hidden);
  EXPECT_EQ(d.scene().Find("hidden"), &hidden);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
}

// Two components answering the same message, one through a typed member binding.
class Painter : public Component {
 public:
  std::vector<std::string> seen;
  Painter() { Handle("PaintPart", &Painter::PaintPart); }
  void PaintPart(int index, std::string colour) { seen.push_back(std::to_string(index) + colour); }
};
class Counter : public Component {
 public:
  int calls = 0;
  Counter() {
    Handle("PaintPart", [this](const Values&) { ++calls; });
  }
};

TEST(Messages, ReachEveryHandlerOnTheObjectAndDefaultMissingArguments) {
  TestDevice t;
  Device& d = t.Start();
  GameObject& o = d.scene().CreateObject("car");
  auto& painter = o.AddComponent<Painter>();
  auto& counter = o.AddComponent<Counter>();
  o.AddComponent<Recorder>();

  // The result counts the components that handled the message; the Recorder adds nothing to it.
  EXPECT_EQ(o.SendMessage("PaintPart", {std::int32_t{3}, std::string("red")}), 2);
  // A string where an int belongs becomes 0, and the missing colour becomes empty, so painter
  // records "0" and the call still counts as handled.
  EXPECT_EQ(o.SendMessage("PaintPart", {std::string("wrong kind")}), 2);
  EXPECT_EQ(o.SendMessage("NobodyHandlesThis"), 0);
  EXPECT_THAT(painter.seen, ElementsAre("3red", "0"));
  EXPECT_EQ(counter.calls, 2);
  painter.SetEnabled(false);
  EXPECT_EQ(o.SendMessage("PaintPart"), 2) << "messages reach disabled components too";
}

}  // namespace
}  // namespace chicane::test
