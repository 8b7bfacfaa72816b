// The progress tracker: ranking, the progress number, the wrong-way test, checkpoint and lap
// counting round the ring, the frame work, and the master's correction.

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "RaceTrack.h"
#include "RoomDevices.h"
#include "platform/NetworkView.h"
#include "platform/Rigidbody.h"
#include "platform/VehicleController.h"
#include "race/CarRaceControl.h"

namespace chicane::test {
namespace {

using S = RaceState;

// A result of -1 puts the first standing ahead, 1 puts it behind and 0 leaves the two level.
struct CompareCase {
  const char* name;
  // The cases write a standing as state, position, progress.
  RaceStanding a, b;
  std::int32_t expected;  // a against b; b against a is its negation
};

class Ranking : public ::testing::TestWithParam<CompareCase> {};

// Swapping the arguments must flip the sign. std::sort needs this: a comparison that put both cars
// ahead of each other would break its ordering rules.
TEST_P(Ranking, ComparesBothWaysRound) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(CarRaceControl::CompareStandings(c.a, c.b), c.expected);
  EXPECT_EQ(CarRaceControl::CompareStandings(c.b, c.a), -c.expected);
}

// A finished car beats an unfinished one whatever the progress, even 0 against 99000. Two finished
// cars go by the smaller position and ignore progress; two unfinished ones go by the larger
// progress and ignore position.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ranking,
    ::testing::Values(
        CompareCase{"NearerToTheNextCheckpointLeads", {S::RACING, 5, 3960}, {S::RACING, 5, 3940}, -1},
        CompareCase{"EqualProgressCannotBeToldApart", {S::RACING, 1, 3960}, {S::RACING, 2, 3960}, 0},
        CompareCase{"PositionDoesNotRankUnfinishedCars", {S::RACING, 4, 2000}, {S::RACING, 1, 1000}, -1},
        CompareCase{"FinishedLeadsALargerProgress", {S::FINISHED, 4, 0}, {S::RACING, 1, 99000}, -1},
        CompareCase{"FinishedLeadsACarOnTheGrid", {S::FINISHED, 3, 0}, {S::COUNTDOWN, 1, 990}, -1},
        CompareCase{"TwoFinishedByPosition", {S::FINISHED, 2, 9000}, {S::FINISHED, 1, 100}, 1},
        CompareCase{"TwoFinishedOnOnePosition", {S::FINISHED, 2, 9000}, {S::FINISHED, 2, 100}, 0},
        CompareCase{"GridCarsByDistanceToTheFirstCheckpoint", {S::COUNTDOWN, 1, 900}, {S::COUNTDOWN, 2, 950}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProgressCase {
  const char* name;
  Vector3 car, waypoint;
  std::int32_t passed;
  float expected;
};

class Progress : public ::testing::TestWithParam<ProgressCase> {};

// The number is (passed + 1) * 1000 minus the straight distance to the next checkpoint. Three
// passed and 40 away gives 4000 - 40 = 3960, so coming nearer raises it.
TEST_P(Progress, IsAThousandPerCheckpointLessTheDistance) {
  const ProgressCase& c = GetParam();
  EXPECT_FLOAT_EQ(CarRaceControl::ProgressNumber(c.car, c.waypoint, c.passed), c.expected);
}

// Distance is taken in all three axes: the sixty is pure height, and the diagonal's offset (3, 4,
// 0) has length 5, so 3000 - 5 = 2995. There is no floor at zero: 1500 away from the first
// checkpoint gives 1000 - 1500 = -500.
INSTANTIATE_TEST_SUITE_P(
    Cases, Progress,
    ::testing::Values(ProgressCase{"FortyAwayAfterThree", {0, 0, 0}, {0, 0, 40}, 3, 3960},
                      ProgressCase{"SixtyAwayAfterThree", {0, 0, 0}, {0, 60, 0}, 3, 3940},
                      ProgressCase{"OnTheCheckpoint", {5, 1, 5}, {5, 1, 5}, 0, 1000},
                      ProgressCase{"DiagonalThreeFourFive", {1, 1, 1}, {4, 5, 1}, 2, 2995},
                      ProgressCase{"FarFromTheFirstGoesNegative", {0, 0, 0}, {0, 0, 1500}, 0, -500}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrongWayCase {
  const char* name;
  Vector3 car, forward, waypoint;
  bool wrongWay;
};

class WrongWay : public ::testing::TestWithParam<WrongWayCase> {};

// The sign of the dot product of the facing and the offset to the checkpoint decides: below zero
// is the wrong way, while exactly zero, square to the checkpoint, is not.
TEST_P(WrongWay, MeansFacingAwayFromTheCheckpoint) {
  const WrongWayCase& c = GetParam();
  EXPECT_EQ(CarRaceControl::IsWrongWay(c.car, c.forward, c.waypoint), c.wrongWay);
}

// Height takes part: facing (0, 0.6, 0.8) with offset (30, -1, 0) gives -0.6, so wrong way. The
// last case shows that the offset counts and not the bare waypoint: (20, 0, 0) against (-1, 0, 0)
// gives -20.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongWay,
    ::testing::Values(WrongWayCase{"Ahead", {0, 0, 0}, {0, 0, 1}, {0, 0, 50}, false},
                      WrongWayCase{"Behind", {0, 0, 0}, {0, 0, 1}, {0, 0, -50}, true},
                      WrongWayCase{"ExactlyBeside", {0, 0, 0}, {0, 0, 1}, {30, 0, 0}, false},
                      WrongWayCase{"AHairBehindTheFacing", {0, 0, 0}, {0, 0, 1}, {30, 0, -0.001f}, true},
                      WrongWayCase{"AHairAhead", {0, 0, 0}, {0, 0, 1}, {30, 0, 0.001f}, false},
                      WrongWayCase{"BelowAndBesideCountsHeight", {0, 0, 0}, {0, 0.6f, 0.8f}, {30, -1, 0}, true},
                      WrongWayCase{"AwayFromTheOrigin", {100, 0, 100}, {-1, 0, 0}, {120, 0, 100}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One offline Device, a ring of three checkpoints round a square, and cars made of the
// tracker, a vehicle controller and a networked identity.
class Tracker : public ::testing::Test {
 protected:
  RoomDevices room;
  Device* device = nullptr;
  // Index 0 is Checkpoint1, so ring[i % 3] follows the driving order.
  std::vector<Checkpoint*> ring;

  void SetUp() override {
    device = &room.Add("Solo");
    // The grid stands before Checkpoint1; Checkpoint3 is the line, so three passes make a lap.
    ring = BuildRing(device->scene(), {{0, 1, 100}, {100, 1, 100}, {100, 1, 0}}, 2);
  }

  // The tracker looks up its first checkpoint and its laps on its first frame. Tests that rely on
  // either must run Frames(1) first, after any change they make to the scene.
  CarRaceControl& Car(const std::string& name = "Car", Vector3 at = {}) {
    GameObject& car = device->scene().CreateObject(name);
    car.transform().SetPosition(at);
    car.AddComponent<NetworkView>();
    car.AddComponent<VehicleController>();
    return car.AddComponent<CarRaceControl>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) device->Frame(RoomDevices::kFrame);
  }
  // Skips the countdown. The waypoint is set here too, so the test decides which checkpoint is
  // due.
  static void Race(CarRaceControl& tracker, Checkpoint* first) {
    tracker.currentWaypoint = first;
    tracker.state = RaceState::RACING;
  }
};

// No frame runs here, so the states, positions and distances set by hand are what the comparison
// sees.
TEST_F(Tracker, SortsFinishedCarsByPositionAheadOfEveryOther) {
  CarRaceControl& leader = Car("Leader");
  CarRaceControl& second = Car("Second");
  CarRaceControl& racing = Car("Racing");
  CarRaceControl& grid = Car("Grid");
  second.state = leader.state = RaceState::FINISHED;
  second.currentPosition = 2;
  leader.currentPosition = 1;
  racing.state = RaceState::RACING;
  racing.distanceTraveled = 8000;
  grid.distanceTraveled = 900;
  std::vector<CarRaceControl*> cars = {&grid, &racing, &second, &leader};
  std::sort(cars.begin(), cars.end(), [](auto* a, auto* b) { return a->CompareTo(*b) < 0; });
  EXPECT_EQ(cars, (std::vector<CarRaceControl*>{&leader, &second, &racing, &grid}));
}

// Two laps of three checkpoints are six passes. A lap is counted on passing Checkpoint3, so passes
// 3 and 6 raise lapsCompleted and the sixth ends the race.
TEST_F(Tracker, FinishesOnTheSecondPassOfTheLineWithTheDefaultLaps) {
  CarRaceControl& tracker = Car();
  Frames(1);
  ASSERT_EQ(tracker.totalLaps, 2) << "no race manager in the scene";
  Race(tracker, ring[0]);
  auto* controller = tracker.GetComponent<VehicleController>();
  // Inputs start away from zero, so the zeros checked at the end must have been written by the
  // finish.
  controller->throttleInput = 1;
  controller->steerInput = -0.5f;

  struct After {
    std::int32_t passed, laps;
    RaceState state;
    Checkpoint* next;
  };
  // Each row is the state after one pass. The waypoint moves on even at the finish: after pass 6
  // it is ring[0] again.
  const After expected[] = {{1, 0, S::RACING, ring[1]}, {2, 0, S::RACING, ring[2]}, {3, 1, S::RACING, ring[0]},
                            {4, 1, S::RACING, ring[1]}, {5, 1, S::RACING, ring[2]}, {6, 2, S::FINISHED, ring[0]}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // Checkpoint names repeat in the second lap, so an old log line would satisfy the check below
    // if it were not cleared.
    device->log().Clear();
    // No frame runs between passes. That is why the finish still reads two laps; the correction,
    // which comes with a later frame, lowers the count to one.
    Pass(tracker.gameObject(), *ring[i % 3]);
    SCOPED_TRACE("pass " + std::to_string(i + 1));
    EXPECT_EQ(tracker.waypointsPassed, expected[i].passed);
    EXPECT_EQ(tracker.lapsCompleted, expected[i].laps);
    EXPECT_EQ(tracker.state, expected[i].state);
    EXPECT_EQ(tracker.currentWaypoint.get(), expected[i].next) << "the ring wraps round to Checkpoint1";
    EXPECT_TRUE(device->log().Contains("Checkpoint - Checkpoint" + std::to_string(i % 3 + 1)));
    // Control stays with the driver for the first five passes and is taken away on the sixth.
    EXPECT_EQ(controller->canControl, i < 5);
  }
  EXPECT_EQ(controller->steerInput, 0);
  EXPECT_EQ(controller->throttleInput, 0);
  // A finished car is brought to a stop: steering and throttle released, brake and handbrake fully
  // on.
  EXPECT_EQ(controller->brakeInput, 1);
  EXPECT_EQ(controller->handbrakeInput, 1);
}

TEST_F(Tracker, CountsCheckpointsOnlyInRingOrder) {
  CarRaceControl& tracker = Car();
  Frames(1);
  Race(tracker, ring[0]);
  // Checkpoint1 is due, so touching Checkpoint2 changes nothing.
  Pass(tracker.gameObject(), *ring[1]);  // a shortcut past Checkpoint1
  EXPECT_EQ(tracker.waypointsPassed, 0);
  Pass(tracker.gameObject(), *ring[0]);
  // The first pass made Checkpoint2 the one due, so touching Checkpoint1 again no longer matches
  // and the count stays at 1.
  Pass(tracker.gameObject(), *ring[0]);  // reversing back through it
  EXPECT_EQ(tracker.waypointsPassed, 1);
  EXPECT_EQ(tracker.currentWaypoint.get(), ring[1]);

  GameObject& wall = device->scene().CreateObject("Wall");
  wall.AddComponent<Collider>().isTrigger = true;
  tracker.gameObject().NotifyTriggerEnter(*wall.GetComponent<Collider>());
  EXPECT_EQ(tracker.waypointsPassed, 1) << "a trigger without a checkpoint";
  // The ignored triggers must not have moved the waypoint, so the ring goes on where it was.
  Pass(tracker.gameObject(), *ring[1]);
  EXPECT_EQ(tracker.waypointsPassed, 2);
}

TEST_F(Tracker, TakesTheLapsOfTheSceneRaceManagerAtStart) {
  // Placed before the first frame, because the lap count is read when the tracker starts.
  device->scene().CreateObject("Manager").AddComponent<LapSource>().laps = 3;
  CarRaceControl& tracker = Car();
  Frames(1);
  EXPECT_EQ(tracker.totalLaps, 3);
  EXPECT_EQ(tracker.currentWaypoint.get(), ring[0]) << "found at start";
}

TEST_F(Tracker, KeepsTimeOnlyWhileRacingAndRefreshesProgressEveryTenthFrame) {
  CarRaceControl& tracker = Car("Car", {0, 1, 40});  // 60 from Checkpoint1
  // Nine frames are one short of the first refresh, so the progress still has its starting value
  // of 0.
  Frames(9);
  EXPECT_EQ(tracker.distanceTraveled, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(tracker.distanceTraveled, 940) << "measured towards Checkpoint1 before the start";
  EXPECT_EQ(tracker.raceTime, 0) << "no time on the grid";

  Race(tracker, ring[0]);
  // Now 10 from Checkpoint1. The new value 1000 - 10 = 990 shows at the twentieth frame, not at
  // the fifteenth.
  tracker.transform().SetPosition({0, 1, 90});
  Frames(5);
  EXPECT_FLOAT_EQ(tracker.distanceTraveled, 940) << "between refreshes the last value stands";
  Frames(5);
  EXPECT_FLOAT_EQ(tracker.distanceTraveled, 990);
  // Just the ten frames after Race count; the ten on the grid added no time.
  EXPECT_NEAR(tracker.raceTime, 10 * RoomDevices::kFrame, 1e-5);
}

TEST_F(Tracker, WithoutCheckpoint1DisablesItselfAndNeverAdvances) {
  // The first checkpoint is found by its name, so renaming it before the first frame makes the
  // lookup fail.
  device->scene().Find("Checkpoint1")->name = "Gate";
  CarRaceControl& tracker = Car();
  Frames(1);
  EXPECT_FALSE(tracker.enabled());
  EXPECT_EQ(tracker.currentWaypoint.get(), nullptr);
  // Even in the racing state a disabled tracker gets no frame work, so its time stays at 0.
  // WrongWay is called directly and must answer false without a waypoint.
  tracker.state = RaceState::RACING;
  Frames(20);
  EXPECT_EQ(tracker.raceTime, 0);
  EXPECT_FALSE(tracker.WrongWay());
}

TEST_F(Tracker, ACheckpointWithoutNextEndsCountingButKeepsTheProgress) {
  // Cuts the ring after Checkpoint2, so passing that one leaves nothing to head for.
  ring[1]->next = nullptr;
  CarRaceControl& tracker = Car();
  Frames(1);
  Race(tracker, ring[0]);
  Pass(tracker.gameObject(), *ring[0]);
  // Ten away from Checkpoint2 with one passed: 2000 - 10 = 1990.
  tracker.transform().SetPosition({100, 1, 90});
  Frames(10);
  const float before = tracker.distanceTraveled;
  EXPECT_FLOAT_EQ(before, 1990);
  Pass(tracker.gameObject(), *ring[1]);
  EXPECT_EQ(tracker.waypointsPassed, 2);
  EXPECT_EQ(tracker.currentWaypoint.get(), nullptr);
  // Far from every checkpoint, so a refresh would change the number plainly. Twenty frames span
  // two refreshes.
  tracker.transform().SetPosition({-500, 1, -500});
  Frames(20);
  EXPECT_EQ(tracker.distanceTraveled, before);
  EXPECT_FALSE(tracker.WrongWay());
  // With no waypoint due, no checkpoint can match, so the count stands still for good.
  Pass(tracker.gameObject(), *ring[2]);
  EXPECT_EQ(tracker.waypointsPassed, 2);
}

// The answer is worked out from the transform at the moment of the call; no frame runs after the
// turns.
TEST_F(Tracker, WrongWayLooksAtTheCarsOwnFacing) {
  CarRaceControl& tracker = Car("Car", {0, 1, 50});
  Frames(1);
  EXPECT_FALSE(tracker.WrongWay()) << "Checkpoint1 lies ahead along +Z";
  tracker.transform().SetRotation(Quaternion::Euler(0, 180, 0));
  EXPECT_TRUE(tracker.WrongWay());
  tracker.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_FALSE(tracker.WrongWay()) << "square to the checkpoint";
}

TEST_F(Tracker, OfflineTheDeviceIsTheMasterAndCorrectsItsOwnCarOnce) {
  CarRaceControl& tracker = Car();
  Frames(1);
  Race(tracker, ring[0]);
  tracker.currentPosition = 3;
  // Builds up some race time, so that the later check for an unchanged time compares more than
  // zero with zero.
  Frames(10);
  for (int i = 0; i < 6; ++i) Pass(tracker.gameObject(), *ring[i % 3]);
  ASSERT_EQ(tracker.state, RaceState::FINISHED);
  const float time = tracker.raceTime;
  // The finish comes from a trigger, the correction from the next frame. It repeats the car's own
  // time and place, takes lapsCompleted from 2 to 1 and disables the tracker.
  Frames(1);
  EXPECT_EQ(tracker.lapsCompleted, 1) << "the lap label then reads 2/2";
  EXPECT_EQ(tracker.currentPosition, 3);
  EXPECT_EQ(tracker.raceTime, time);
  EXPECT_FALSE(tracker.enabled());
  Frames(10);
  EXPECT_EQ(tracker.lapsCompleted, 1) << "sent once";
}

// A result needs a finite time of at least 0 and a place from 1 to kUnplaced. Anything else must
// leave time, place, laps, state and the enabled flag as they were.
TEST_F(Tracker, ACorrectionWithoutARealTimeOrPlaceIsRefusedAndTheRaceGoesOn) {
  struct Bad {
    float time;
    std::int32_t position;
  };
  // Each entry has one bad value beside a good one, so neither check can hide behind the other.
  const Bad cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), 2}, {-1.0f, 2}, {std::numeric_limits<float>::infinity(), 2},
      {30.0f, 0}, {30.0f, -3}, {30.0f, CarRaceControl::kUnplaced + 1}, {30.0f, 2147483647},
  };
  // One tracker serves all the cases in turn, so a value let through by an earlier one would still
  // show in the next.
  CarRaceControl& tracker = Car();
  Frames(1);
  tracker.state = RaceState::RACING;
  tracker.raceTime = 42;
  tracker.lapsCompleted = 2;
  tracker.currentPosition = 3;
  for (const Bad& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + " " + std::to_string(c.position));
    tracker.CorrectedTimeAndPosition(c.time, c.position);
    EXPECT_EQ(tracker.raceTime, 42);
    EXPECT_EQ(tracker.currentPosition, 3);
    EXPECT_EQ(tracker.lapsCompleted, 2);
    EXPECT_EQ(tracker.state, RaceState::RACING);
    EXPECT_TRUE(tracker.enabled());
  }
  // Zero seconds and kUnplaced itself are still accepted, which fixes both limits as inclusive.
  tracker.CorrectedTimeAndPosition(0.0f, CarRaceControl::kUnplaced);
  EXPECT_EQ(tracker.state, RaceState::FINISHED) << "the edges of the ranges are results";
  EXPECT_EQ(tracker.currentPosition, CarRaceControl::kUnplaced);
}

// A lap driven for real: a kinematic car moved round the square through the trigger boxes.
TEST_F(Tracker, DrivingThroughTheTriggerBoxesCountsLapsRoundTheRing) {
  GameObject& car = device->scene().CreateObject("Driven");
  car.transform().SetPosition({0, 1, 0});
  // Kinematic, so that forces do not move the car off the positions written by the loop.
  car.AddComponent<Rigidbody>().isKinematic = true;
  car.AddComponent<Collider>().size = {2, 1, 4};
  car.AddComponent<NetworkView>();
  car.AddComponent<VehicleController>();
  auto& tracker = car.AddComponent<CarRaceControl>();
  Frames(1);
  Race(tracker, ring[0]);
  const Vector3 corners[] = {{0, 1, 0}, {0, 1, 100}, {100, 1, 100}, {100, 1, 0}};
  // Sides end at Checkpoint1, 2, 3 and then the grid corner. The sixth pass comes on the seventh
  // side, so the loop stops before the eighth.
  for (int side = 0; side < 8 && tracker.state != RaceState::FINISHED; ++side) {
    const Vector3 from = corners[side % 4], to = corners[(side + 1) % 4];
    // Fifty steps cover a side of 100, 2 units a frame, less than the collider's length of 4, so
    // the car does not jump over a trigger. Step 0 is left out because the previous side ended
    // there.
    for (int s = 1; s <= 50; ++s) {
      car.transform().SetPosition(from + (to - from) * (static_cast<float>(s) / 50));
      Frames(1);
    }
  }
  // The grid corner is no checkpoint: two rounds pass Checkpoint1..3 twice.
  EXPECT_EQ(tracker.waypointsPassed, 6);
  EXPECT_EQ(tracker.lapsCompleted, 1) << "finished, then corrected";
  EXPECT_EQ(tracker.state, RaceState::FINISHED);
}

}  // namespace
}  // namespace chicane::test
