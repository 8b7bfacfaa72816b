// Two Devices in one room: each tracks the car from what it sees, and the master client's
// time and position for a finished car are taken over by both, whichever saw the finish first.

#include <gtest/gtest.h>

#include "RaceTrack.h"
#include "RoomDevices.h"
#include "platform/TextLabel.h"
#include "race/CarGUI.h"
#include "race/CarRaceControl.h"
#include "race/RaceCars.h"

namespace chicane::test {
namespace {

class MasterCorrection : public TwoPlayers {
 protected:
  std::vector<Checkpoint*> masterRing, playerRing;
  CarRaceControl* onMaster = nullptr;  // the player's car as the master sees it
  CarRaceControl* onPlayer = nullptr;
  TextLabel* lap = nullptr;

  // What the master's scene holds before the cars come.
  virtual void BeforeCars() {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TwoPlayers::SetUp());
    BeforeCars();
    const std::vector<Vector3> gates = {{0, 1, 100}, {100, 1, 100}, {100, 1, 0}};
    masterRing = BuildRing(master->scene(), gates, 2);
    playerRing = BuildRing(player->scene(), gates, 2);
    const auto [car, copy] = room.CreateWithCopy(*player, *master, "Car", {0, 0.55f, 0}, Quaternion::Identity());
    ASSERT_TRUE(car && copy);
    onPlayer = car->GetComponent<CarRaceControl>();
    onMaster = copy->GetComponent<CarRaceControl>();
    lap = &player->scene().CreateObject("Lap").AddComponent<TextLabel>();
    car->GetComponent<CarGUI>()->lapGUI = lap;
    room.Steps(1);
  }
  static void Race(CarRaceControl& tracker, const std::vector<Checkpoint*>& ring) {
    tracker.currentWaypoint = ring[0];
    tracker.state = RaceState::RACING;
  }
  static void Passes(CarRaceControl& tracker, const std::vector<Checkpoint*>& ring, int from, int to) {
    for (int i = from; i < to; ++i) Pass(tracker.gameObject(), *ring[static_cast<std::size_t>(i % 3)]);
  }
};

// The owner's device sees its car finish first; the master's copy, whose count began later,
// catches up with the checkpoints the owner's states carry and finishes there too, and the
// owner takes over the master's shorter time and its place.
TEST_F(MasterCorrection, TheOwnerFinishesFirstAndThenTakesOverTheMastersResult) {
  Race(*onPlayer, playerRing);
  room.Steps(40);
  Race(*onMaster, masterRing);  // the master's view starts later: a shorter time
  room.Steps(10);
  onMaster->currentPosition = 2;

  Passes(*onPlayer, playerRing, 0, 6);
  onPlayer->currentPosition = 1;
  EXPECT_EQ(onPlayer->state, RaceState::FINISHED) << "finished here, not yet corrected";
  EXPECT_TRUE(onPlayer->enabled());
  EXPECT_EQ(onMaster->state, RaceState::RACING) << "the master has heard nothing of it yet";
  const float ownTime = onPlayer->raceTime;

  ASSERT_TRUE(room.StepUntil([&] { return !onPlayer->enabled(); }));
  const float masterTime = onMaster->raceTime;
  ASSERT_LT(masterTime, ownTime);
  room.Steps(1);
  for (CarRaceControl* t : {onMaster, onPlayer}) {
    SCOPED_TRACE(t == onMaster ? "master" : "player");
    EXPECT_EQ(t->raceTime, masterTime);
    EXPECT_EQ(t->currentPosition, 2);
    EXPECT_EQ(t->lapsCompleted, 1);
    EXPECT_EQ(t->state, RaceState::FINISHED);
    EXPECT_FALSE(t->enabled());
  }
  EXPECT_EQ(lap->text, "2/2");
}

// A copy that missed checkpoints (its device ran no frames for a while) passes them in ring
// order when its owner's state says the car is past them, the line's lap included, also
// where the count the states carry goes round to 0; a copy whose own view is ahead
// of the owner's is not set back.
TEST_F(MasterCorrection, ACopyCatchesUpWithTheCheckpointsItsOwnerPassed) {
  Race(*onPlayer, playerRing);
  Race(*onMaster, masterRing);
  onPlayer->waypointsPassed = onMaster->waypointsPassed = 62;  // the count goes round at 64
  room.Steps(5);
  Passes(*onPlayer, playerRing, 0, 4);  // two gates, the line, and one more
  ASSERT_TRUE(room.StepUntil([&] { return onMaster->waypointsPassed == 66; }));
  EXPECT_EQ(onMaster->lapsCompleted, 1);
  EXPECT_EQ(onMaster->lapSplits().size(), 1u);
  EXPECT_EQ(onMaster->currentWaypoint.get(), masterRing[1]);
  EXPECT_EQ(onMaster->state, RaceState::RACING);

  Pass(onMaster->gameObject(), *masterRing[1]);
  room.Steps(10);
  EXPECT_EQ(onMaster->waypointsPassed, 67);
  EXPECT_EQ(onMaster->currentWaypoint.get(), masterRing[2]);
  EXPECT_EQ(onMaster->lapsCompleted, 1);
}

TEST_F(MasterCorrection, ACorrectionAheadOfTheLocalFinishStillEndsOnTheLastLap) {
  Race(*onPlayer, playerRing);
  Race(*onMaster, masterRing);
  room.Steps(30);
  Passes(*onPlayer, playerRing, 0, 5);
  Passes(*onMaster, masterRing, 0, 6);
  ASSERT_TRUE(room.StepUntil([&] { return onPlayer->state == RaceState::FINISHED; }));
  EXPECT_EQ(onPlayer->raceTime, onMaster->raceTime);
  Passes(*onPlayer, playerRing, 5, 6);  // the line, as this device sees the car cross it
  room.Steps(1);
  EXPECT_EQ(onPlayer->lapsCompleted, 1);
  EXPECT_EQ(onPlayer->state, RaceState::FINISHED);
  EXPECT_EQ(lap->text, "2/2");
}

// The master's race manager ranks the cars in every frame's Update; it is in the scene
// before the cars, so its ranking comes first in the frame, as in a race scene.
struct FrameRanking final : Component {
  std::vector<Ref<CarRaceControl>> cars;
  void Update() override { RaceCars::Rank(cars); }
};

class MasterRanking : public MasterCorrection {
 protected:
  FrameRanking* ranking = nullptr;
  CarRaceControl* rival = nullptr;  // the master's own car, ahead on the road

  void BeforeCars() override { ranking = &master->scene().CreateObject("Manager").AddComponent<FrameRanking>(); }
};

// The owner's count finishes the copy on the master, which never saw it pass a checkpoint:
// the copy is placed ahead of the car still out, though it was behind it a moment before.
TEST_F(MasterRanking, ACopyFinishedByItsOwnersCountIsPlacedAheadOfTheCarsStillOut) {
  const auto [car, copy] = room.CreateWithCopy(*master, *player, "Car", {0, 0.55f, 10}, Quaternion::Identity());
  ASSERT_TRUE(car && copy);
  rival = car->GetComponent<CarRaceControl>();
  ranking->cars = {Ref<CarRaceControl>(onMaster), Ref<CarRaceControl>(rival)};
  Race(*onPlayer, playerRing);
  Race(*onMaster, masterRing);
  Race(*rival, masterRing);
  rival->waypointsPassed = 4;
  room.Steps(2 * CarRaceControl::kRefreshFrames);
  ASSERT_EQ(rival->currentPosition, 1);
  ASSERT_EQ(onMaster->currentPosition, 2);

  Passes(*onPlayer, playerRing, 0, 6);
  ASSERT_TRUE(room.StepUntil([&] { return onMaster->HasMasterResult() && onPlayer->HasMasterResult(); }));
  room.Steps(1);
  EXPECT_EQ(onMaster->currentPosition, 1);
  EXPECT_EQ(onPlayer->currentPosition, 1);
  EXPECT_EQ(rival->currentPosition, 2);
}

}  // namespace
}  // namespace chicane::test
