// Who drives a car, as the panels and plates ask it across devices: the creating player while
// in the room; for a bot the master client, including one that took over from a departed master.

#include <gtest/gtest.h>

#include "RoomDevices.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"
#include "race/CarGUI.h"
#include "race/CarOwner.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"

namespace chicane::test {
namespace {

// Tests run with two devices in one room. SetUp leaves the player's properties visible on the
// master's device, so a test can create cars and ask either copy about its driver at once.
class Owners : public TwoPlayers {
 protected:
  void SetUp() override {
    // Without this wrapper a fatal failure in the base SetUp would end just that function, and the
    // lines below would run on a half-built room.
    ASSERT_NO_FATAL_FAILURE(TwoPlayers::SetUp());
    RoomService& rooms = RoomDevices::rooms(*player);
    rooms.SetPlayerProperties(rooms.LocalPlayer().actorNumber,
                              {{"car", std::int32_t{3}}, {"avatar", std::string("https://pics/player.png")}});
    // Properties set on one device show on the other after some steps of the room. The wait looks
    // for "avatar" alone, as "car" was set in the same call.
    ASSERT_TRUE(room.StepUntil([&] {
      for (const RoomPlayer& p : RoomDevices::rooms(*master).PlayerList()) {
        if (p.nickname == "Player") return p.properties.contains("avatar");
      }
      return false;
    }));
  }
  // The car `creator` makes and its copy on `other`.
  std::pair<GameObject*, GameObject*> CreateCar(Device& creator, Device& other, bool bot) {
    const auto made = room.CreateWithCopy(creator, other, "Car", {0, 0.55f, 0}, Quaternion::Identity());
    // The bot flag is set by hand on both copies, so the tests do not depend on it travelling
    // between devices. Either copy may be null here; callers assert on that.
    for (GameObject* car : {made.first, made.second}) {
      if (car) car->GetComponent<CarRaceControl>()->bot = bot;
    }
    return made;
  }
};

TEST_F(Owners, APlayersCarAnswersForItsDriverOnEveryDevice) {
  const auto [own, seen] = CreateCar(*player, *master, false);
  ASSERT_TRUE(own && seen);
  for (GameObject* car : {own, seen}) {
    const bool here = car == own;
    SCOPED_TRACE(here ? "own device" : "other device");
    CarGUI& gui = *car->GetComponent<CarGUI>();
    EXPECT_EQ(gui.GetIsLocal(), here);
    EXPECT_EQ(gui.GetPlayerName(), "Player");
    EXPECT_EQ(gui.GetAvatarUrl(), "https://pics/player.png");
    // The 3 comes from the "car" property stored in SetUp, not from the template, which is plain
    // "Car".
    EXPECT_EQ(gui.GetIcon().name, "icon3");
  }
}

TEST_F(Owners, ADepartedPlayersCarHasNoDriver) {
  const auto [own, seen] = CreateCar(*player, *master, false);
  ASSERT_TRUE(own && seen);
  RoomDevices::rooms(*player).LeaveRoom();
  // One entry left means the master has noticed the departure. Its copy of the car is still there
  // and is asked for a driver it no longer has.
  ASSERT_TRUE(room.StepUntil([&] { return RoomDevices::rooms(*master).PlayerList().size() == 1; }));
  EXPECT_EQ(CarOwner::Of(*seen), nullptr);
  CarGUI& gui = *seen->GetComponent<CarGUI>();
  EXPECT_EQ(gui.GetPlayerName(), "");
  EXPECT_FALSE(gui.GetIsLocal());
  EXPECT_EQ(gui.GetAvatarUrl(), "");
}

TEST_F(Owners, ABotIsDrivenForTheMasterClientEvenAfterTheMasterLeft) {
  const auto [bot, seen] = CreateCar(*master, *player, true);
  ASSERT_TRUE(bot && seen);
  EXPECT_EQ(seen->GetComponent<CarGUI>()->GetPlayerName(), "Master");
  EXPECT_FALSE(seen->GetComponent<CarGUI>()->GetIsLocal());

  RoomDevices::rooms(*master).LeaveRoom();
  // The role moves some steps after the departure, so ownership is asked for after the wait.
  ASSERT_TRUE(room.StepUntil([&] { return RoomDevices::rooms(*player).IsMasterClient(); }));
  const RoomPlayer* owner = CarOwner::Of(*seen);
  ASSERT_NE(owner, nullptr) << "the bot races on under the new master";
  EXPECT_EQ(owner->nickname, "Player");

  // Its row keeps counting its time and freezes on the result that the new master gives it.
  GameObject& row = player->scene().CreateObject("Row");
  auto& panel = row.AddComponent<CarPanelGUI>();
  panel.playerIcon = &row.AddComponent<Image>();
  panel.playerMessage = &player->scene().CreateObject("Text", &row.transform()).AddComponent<TextLabel>();
  panel.showTime = true;
  auto* tracker = seen->GetComponent<CarRaceControl>();
  panel.SetCar(tracker, false);
  tracker->raceTime = 60;
  // State is set on this copy directly, without a correction, so the row must not freeze yet.
  tracker->state = RaceState::FINISHED;
  room.Steps(1);
  EXPECT_FALSE(panel.playerFinished) << "finished on this view only: the time is not final yet";
  // 61 seconds is one minute and one second, hence "01:01:000", the nine characters compared
  // below.
  tracker->CorrectedTimeAndPosition(61, 1);
  panel.SetCar(tracker, false);
  room.Steps(1);
  EXPECT_EQ(panel.playerMessage->text.substr(panel.playerMessage->text.size() - 9), "01:01:000");
  EXPECT_TRUE(panel.playerFinished);
}

}  // namespace
}  // namespace chicane::test
