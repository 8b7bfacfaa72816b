// The car's HUD half: lap and position labels and the wrong-way warning; its answers about
// the driver for panels and plates; the tuning-bonus text it takes from other devices.

#include <gtest/gtest.h>

#include "RaceTrack.h"
#include "RoomDevices.h"
#include "platform/TextLabel.h"
#include "platform/VehicleController.h"
#include "progress/ProgressContext.h"
#include "race/CarGUI.h"
#include "race/CarRaceControl.h"

namespace chicane::test {
namespace {

// One offline Device; the local car with the HUD labels, facing Checkpoint1 ahead along +Z.
class Hud : public ::testing::Test {
 protected:
  // The pointers below lead into this room's device and its scene, so they are valid only while it
  // lives.
  RoomDevices room;
  Device* device = nullptr;
  std::vector<Checkpoint*> ring;
  CarRaceControl* tracker = nullptr;
  CarGUI* gui = nullptr;
  TextLabel* lap = nullptr;
  TextLabel* position = nullptr;
  TextLabel* message = nullptr;

  void SetUp() override {
    device = &room.Add("Solo");
    ring = BuildRing(device->scene(), {{0, 1, 100}, {0, 1, 200}, {0, 1, 300}}, 2);
    GameObject& canvas = device->scene().CreateObject("Canvas");
    lap = &device->scene().CreateObject("Lap", &canvas.transform()).AddComponent<TextLabel>();
    position = &device->scene().CreateObject("Position", &canvas.transform()).AddComponent<TextLabel>();
    message = &device->scene().CreateObject("Message", &canvas.transform()).AddComponent<TextLabel>();
    GameObject& car = device->scene().CreateObject("Car");
    car.AddComponent<VehicleController>();
    tracker = &car.AddComponent<CarRaceControl>();
    tracker->currentPosition = 3;  // spawn slot 2
    gui = &car.AddComponent<CarGUI>();
    gui->lapGUI = lap;
    gui->positionGUI = position;
    gui->messagesGUI = message;
    // The labels are attached after the component was added, so this frame is what first fills
    // them; the tests start from "1/2" and "3".
    Frames(1);
    tracker->state = RaceState::RACING;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) device->Frame(RoomDevices::kFrame);
  }
  // Yaw 0 looks along +Z, the way the checkpoints run, and 180 looks back against it.
  void Turn(float yaw) { tracker->transform().SetRotation(Quaternion::Euler(0, yaw, 0)); }
};

TEST_F(Hud, LapAndPositionLabelsFollowTheTracker) {
  EXPECT_EQ(lap->text, "1/2");
  EXPECT_EQ(position->text, "3") << "the spawn place from creation on";
  tracker->currentPosition = 1;
  // Three passes complete the first lap. The three further below finish the race, where the label
  // stays at "2/2" and does not count on to 3.
  for (int i = 0; i < 3; ++i) Pass(tracker->gameObject(), *ring[i]);
  Frames(1);
  EXPECT_EQ(lap->text, "2/2");
  EXPECT_EQ(position->text, "1");
  for (int i = 0; i < 3; ++i) Pass(tracker->gameObject(), *ring[i]);
  tracker->CorrectedTimeAndPosition(12.5f, 4);
  Frames(1);
  EXPECT_EQ(lap->text, "2/2");
  EXPECT_EQ(position->text, "4");
}

struct WrongWayTiming {
  int frames;  // of 0.02 s, driven the wrong way without a break
  const char* message;
};

class WrongWayWarning : public Hud, public ::testing::WithParamInterface<WrongWayTiming> {};

// The warning needs an unbroken run: 49 frames are 0.98 s and show nothing, 50 are 1.00 s and show
// it.
TEST_P(WrongWayWarning, ShowsAfterJustUnderOneSecond) {
  Pass(tracker->gameObject(), *ring[0]);
  Frames(1);
  Turn(180);
  Frames(GetParam().frames);
  EXPECT_EQ(message->text, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Frames, WrongWayWarning,
                         ::testing::Values(WrongWayTiming{1, ""}, WrongWayTiming{25, ""}, WrongWayTiming{49, ""},
                                           WrongWayTiming{50, "Wrong Way!"}, WrongWayTiming{200, "Wrong Way!"}));

// Sixty frames, 1.2 s, bring the warning up. Each later run of 40 frames is 0.8 s, below the
// delay, though the two together, 1.6 s, would exceed it, so a single frame facing the right way
// must reset wrongWayTime.
TEST_F(Hud, TurningBackClearsTheWarningAtOnceAndRestartsTheDelay) {
  Pass(tracker->gameObject(), *ring[0]);
  Turn(180);
  Frames(60);
  ASSERT_EQ(message->text, "Wrong Way!");
  Turn(0);
  Frames(1);
  EXPECT_EQ(message->text, "");
  EXPECT_EQ(gui->wrongWayTime, 0);
  Turn(180);
  Frames(40);
  EXPECT_EQ(message->text, "") << "the delay starts again from zero";
  Turn(0);
  Frames(1);
  Turn(180);
  Frames(40);
  EXPECT_EQ(message->text, "") << "a short turn back breaks the run";
}

TEST_F(Hud, NoWarningBeforeTheFirstCountedCheckpoint) {
  // A marker that shows whether the HUD writes this line at all: clearing it to empty text would
  // fail the test too.
  message->text = "GO!";
  Turn(180);
  Frames(100);
  EXPECT_EQ(message->text, "GO!") << "the message line is not touched either";
  EXPECT_FALSE(gui->isWrongWay);
}

TEST_F(Hud, AfterTheFinishTheConditionIsNoLongerLookedAt) {
  // With the lap count cut to one, three passes finish the race. The 100 frames that follow are 2
  // s, twice the delay, so a condition still being checked would show the warning.
  tracker->totalLaps = 1;
  for (int i = 0; i < 3; ++i) Pass(tracker->gameObject(), *ring[i]);
  ASSERT_EQ(tracker->state, RaceState::FINISHED);
  message->text = "";
  Turn(180);
  Frames(100);
  EXPECT_EQ(message->text, "");
}

TEST_F(Hud, OfflineTheDriverOfEveryCarIsThisDevicesPlayer) {
  EXPECT_TRUE(gui->GetIsLocal());
  EXPECT_EQ(gui->GetPlayerName(), "Solo");
  EXPECT_EQ(gui->GetAvatarUrl(), "");
  EXPECT_TRUE(gui->GetIcon().empty()) << "no \"car\" property, no icon";
  tracker->bot = true;
  tracker->carNumber = 3;
  EXPECT_EQ(gui->GetIcon().name, "icon3");
  // Only a loaded icon is kept: the empty answer above did not stop icon3 from loading, but this
  // change of car comes too late.
  tracker->carNumber = 1;
  EXPECT_EQ(gui->GetIcon().name, "icon3") << "loaded once";
}

struct BonusCase {
  const char* name;
  // Builds the text from the device's own cipher and password, which exist only once the test
  // runs.
  std::function<std::string(const AES&, const std::string& password)> received;
  std::string applied;
};

class TuningBonus : public ::testing::TestWithParam<BonusCase> {};

TEST_P(TuningBonus, IsTheSentTextOrNoBonusAtAll) {
  RoomDevices room;
  Device& device = room.Add("Solo");
  ProgressContext& progress = ProgressContext::Of(device);
  const std::string& password = progress.settings().tuningBonusPassword;
  const std::string received = GetParam().received(progress.aes(), password);
  // The bonus is applied only if deciphering gives exactly eight characters; the other cases here
  // all end as 99999999.
  EXPECT_EQ(CarGUI::DecipherTuningBonus(received, progress.aes(), password), GetParam().applied);
}

// SevenCharacters and NineCharacters decipher correctly and are refused for their length alone.
// Truncated keeps 12 base64 characters, which is 9 bytes and less than one 16-byte AES block. The
// function at the end makes each case's name part of the test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TuningBonus,
    ::testing::Values(
        BonusCase{"AsSent", [](const AES& a, const std::string& p) { return a.Encrypt("01999999", p); }, "01999999"},
        BonusCase{"OtherPassword", [](const AES& a, const std::string&) { return a.Encrypt("01999999", "other"); },
                  "99999999"},
        BonusCase{"NotBase64", [](const AES&, const std::string&) { return std::string("%%%%"); }, "99999999"},
        BonusCase{"Empty", [](const AES&, const std::string&) { return std::string(); }, "99999999"},
        BonusCase{"Truncated",
                  [](const AES& a, const std::string& p) { return a.Encrypt("01999999", p).substr(0, 12); },
                  "99999999"},
        BonusCase{"SevenCharacters", [](const AES& a, const std::string& p) { return a.Encrypt("0199999", p); },
                  "99999999"},
        BonusCase{"NineCharacters", [](const AES& a, const std::string& p) { return a.Encrypt("019999999", p); },
                  "99999999"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chicane::test
