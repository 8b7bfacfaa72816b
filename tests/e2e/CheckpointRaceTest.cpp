// The race on checkpoints without bots, from the lobby on: three players' Devices on virtual
// time over the in-process room server, their cars made to finish in a chosen order on the
// master's view, which every device takes over.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../race/RaceTrack.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/TextLabel.h"
#include "progress/PlayerMoney.h"
#include "progress/SecureValues.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/FreeRideManager2.h"
#include "support/RideTable.h"

namespace chicane::test {
namespace {

constexpr double kBound = 120;  // game seconds for lobby, countdown and the finishes

app::FreeRideOptions Race() {
  app::FreeRideOptions o;
  o.mode = app::RideMode::Race;
  o.seconds = kBound;
  return o;
}

class CheckpointRace : public ::testing::Test {
 protected:
  RideTable table{{"Alex", "Bo", "Cy"}};
  app::FreeRideSession* ride = nullptr;

  void SetUp() override {
    ride = &table.Ride(Race());
    ASSERT_TRUE(table.StepUntil(
        [&] {
          for (std::size_t i = 0; i < table.size(); ++i) {
            const FreeRideManager2* m = FreeRideManager2::Instance(table.device(i));
            if (!m || m->state != RaceState::RACING || m->carControllers.size() != 3) return false;
          }
          return true;
        },
        kBound))
        << table.printed();
  }
  FreeRideManager2& manager(std::size_t i) { return *FreeRideManager2::Instance(table.device(i)); }

  // Player `i`'s car crosses the line of its last lap, as the master (Alex) sees it.
  void Finish(std::size_t i) {
    Device& master = table.device(0);
    const std::int32_t viewId = manager(i).car->GetComponent<NetworkView>()->viewId;
    GameObject& onMaster = master.services().Get<NetworkObjects>().Find(viewId)->gameObject();
    auto* tracker = onMaster.GetComponent<CarRaceControl>();
    for (Checkpoint* c : master.scene().FindObjectsOfType<Checkpoint>()) {
      if (!c->isStartFinish) continue;
      tracker->lapsCompleted = tracker->totalLaps - 1;
      tracker->currentWaypoint = c;
      Pass(onMaster, *c);
    }
    ASSERT_EQ(tracker->state, RaceState::FINISHED);
  }
};

// Three cars: first 7500, second 5000, third 2500, each paid once when the master's place
// is in, with the reward line and no result line; no race or win is counted.
TEST_F(CheckpointRace, PaysByPlaceOnceAndCountsNoRaceOrWin) {
  for (const std::size_t i : {1, 2, 0}) {  // Bo, Cy, Alex
    Finish(i);
    table.StepUntil([] { return false; }, 0.5);
  }
  ASSERT_TRUE(table.StepUntil([&] { return ride->over(); }, 10)) << table.printed();
  ASSERT_TRUE(ride->succeeded()) << ride->failure();
  const std::map<std::size_t, std::pair<std::int32_t, std::int32_t>> expected = {
      {0, {3, 2500}}, {1, {1, 7500}}, {2, {2, 5000}}};
  for (const auto& [i, want] : expected) {
    SCOPED_TRACE(i);
    Device& d = table.device(i);
    FreeRideManager2& m = manager(i);
    EXPECT_TRUE(m.rewarded);
    EXPECT_EQ(m.localCar->currentPosition, want.first);
    EXPECT_EQ(d.scene().FindObjectOfType<PlayerMoney>()->GetMoney(), want.second) << "paid once";
    EXPECT_EQ(m.rewardedGUI->text, "Earned " + std::to_string(want.second) + " coins");
    EXPECT_EQ(d.scene().Find("Race/EndRacePanel/Winner")->GetComponent<TextLabel>()->text, "") << "no result line";
    EXPECT_EQ(SecureValues::Of(d).GetRaceCount(), 0);
    EXPECT_EQ(SecureValues::Of(d).GetWinCount(), 0);
    const auto& lines = d.log().Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Countdown"), lines.end());
  }
  const std::string printed = table.printed();
  EXPECT_NE(printed.find("Bo: finish, place 1"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Bo: coins +7500, balance 7500"), std::string::npos) << printed;
}

// A player who leaves mid-race leaves the others' ranking and panels: the row that showed
// the car is emptied, not left naming the departed player.
TEST_F(CheckpointRace, APlayerLeavingMidRaceLeavesNoPanelRowBehind) {
  table.StepUntil([] { return false; }, 1);
  FreeRideManager2& alex = manager(0);
  const CarRaceControl* cyCar = nullptr;
  for (std::size_t row = 0; row < alex.carPanelGUIs.size(); ++row) {
    const CarRaceControl* shown = alex.carPanelGUIs[row]->car.get();
    if (shown && shown != alex.localCar.get() &&
        shown->GetComponent<NetworkView>()->viewId == manager(2).car->GetComponent<NetworkView>()->viewId) {
      cyCar = shown;
    }
  }
  ASSERT_NE(cyCar, nullptr) << "Cy's car is on one of Alex's rows";
  ASSERT_TRUE(RideTable::rooms(table.device(2)).LeaveRoom());
  ASSERT_TRUE(table.StepUntil([&] { return alex.carControllers.size() == 2; }, 5));
  table.StepUntil([] { return false; }, 0.1);
  for (std::size_t row = 0; row < alex.carPanelGUIs.size(); ++row) {
    EXPECT_NE(alex.carPanelGUIs[row]->car.get(), cyCar) << "row " << row;
  }
  EXPECT_EQ(alex.carPanelGUIs[2]->car.get(), nullptr) << "two cars fill two rows";
  EXPECT_EQ(table.device(2).sceneName(), "Menu");
}

}  // namespace
}  // namespace chicane::test
