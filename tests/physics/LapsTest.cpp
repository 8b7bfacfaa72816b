// The computer driver races a car round every track: three whole laps, every checkpoint in
// ring order, never off the road, within a bound of simulated time; and the four car bodies
// together on each track, all of which finish so.

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <sstream>

#include "platform/Collider.h"
#include "platform/Rigidbody.h"
#include "support/RaceTrack.h"

namespace chicane::test {
namespace {

// A lap may take no longer than this at racing speed; the bound adds a standing start.
constexpr double kLongestLap = 90;
constexpr double kRaceBound = kRaceLaps * kLongestLap + 15;

std::vector<std::string> RingOrder(int checkpoints, int laps) {
  std::vector<std::string> order;
  for (int lap = 0; lap < laps; ++lap) {
    for (int k = 1; k <= checkpoints; ++k) order.push_back("Checkpoint" + std::to_string(k));
  }
  return order;
}

// Seconds of each lap: from the start to the first pass of the line, then line to line.
std::vector<double> LapTimes(const DriveLog& log, int checkpoints) {
  std::vector<double> laps;
  double from = 0;
  for (std::size_t i = 0; i < log.passes.size(); ++i) {
    if ((i + 1) % static_cast<std::size_t>(checkpoints) == 0) {
      laps.push_back(log.passes[i].time - from);
      from = log.passes[i].time;
    }
  }
  return laps;
}

std::string Describe(int track, int body, const RaceCar& car, int checkpoints) {
  std::ostringstream out;
  out << "TrackN" << track << " CarBody" << body << ": laps" << std::fixed << std::setprecision(1);
  for (const double lap : LapTimes(*car.log, checkpoints)) out << " " << lap;
  out << " s; widest " << car.log->widestStray << " m from the centre; " << car.driver->recoveries()
      << " recoveries";
  return out.str();
}

void ExpectCleanRace(const RaceTrack& track, const RaceCar& car, const std::string& who) {
  SCOPED_TRACE(who);
  std::vector<std::string> passed;
  for (const auto& p : car.log->passes) passed.push_back(p.checkpoint);
  EXPECT_EQ(passed, RingOrder(track.checkpointCount(), kRaceLaps));
  EXPECT_EQ(car.tracker->state, RaceState::FINISHED);
  EXPECT_EQ(car.tracker->lapsCompleted, kRaceLaps);
  EXPECT_EQ(car.tracker->waypointsPassed, kRaceLaps * track.checkpointCount());
  EXPECT_LE(car.log->widestStray, track.road().width * 0.5f);
  EXPECT_EQ(car.driver->recoveries(), 0);
}

struct Case {
  int track;
  int body;
};

void PrintTo(const Case& c, std::ostream* out) { *out << "TrackN" << c.track << " with CarBody" << c.body; }

class OneCarLaps : public testing::TestWithParam<Case> {};

TEST_P(OneCarLaps, CompletesThreeLapsInRingOrderOnTheRoad) {
  const Case c = GetParam();
  RaceTrack track(c.track);
  ASSERT_GE(track.checkpointCount(), 2);
  RaceCar& car = track.AddCar(c.body, 0);
  track.RunUntilFinished(kRaceBound);
  const std::string who = Describe(c.track, c.body, car, track.checkpointCount());
  std::cout << who << "\n";
  ExpectCleanRace(track, car, who);
}

// Each track with another car body; the four-car races put every body on every track.
INSTANTIATE_TEST_SUITE_P(Tracks, OneCarLaps, testing::Values(Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}),
                         [](const testing::TestParamInfo<Case>& info) {
                           return "TrackN" + std::to_string(info.param.track) + "_CarBody" +
                                  std::to_string(info.param.body);
                         });

class FourCarRace : public testing::TestWithParam<int> {};

TEST_P(FourCarRace, AllFourFinishCleanly) {
  const int t = GetParam();
  RaceTrack track(t);
  for (int body = 0; body < kCarBodies; ++body) track.AddCar(body, body);
  track.RunUntilFinished(kRaceBound);
  for (int slot = 0; slot < kCarBodies; ++slot) {
    const RaceCar& car = *track.cars()[static_cast<std::size_t>(slot)];
    const std::string who = Describe(t, slot, car, track.checkpointCount()) + " (slot " + std::to_string(slot + 1) + ")";
    std::cout << who << "\n";
    ExpectCleanRace(track, car, who);
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, FourCarRace, testing::Range(0, kTracks),
                         [](const testing::TestParamInfo<int>& info) { return "TrackN" + std::to_string(info.param); });

// A car flung to an absurd speed (as a physics upset can) gets a driver's step like any
// other: the look-ahead along the route walks the route at most once.
TEST(ComputerDriverLimits, AnAbsurdSpeedEndsTheStep) {
  RaceTrack track(0);
  RaceCar& car = track.AddCar(0, 0);
  car.vehicle->canControl = true;
  car.object->GetComponent<Rigidbody>()->SetVelocity(car.object->transform().forward() * 1e30f);
  track.RunUntilFinished(0.1);
  EXPECT_GE(track.now(), 0.1);
}

// A car that touches nothing (a copy whose owner has fallen silent, standing in the road) is
// no traffic: the driver behind it goes on at speed instead of waiting behind it.
TEST(ComputerDriverLimits, ACarThatTouchesNothingHoldsNoOneUp) {
  for (const bool touchable : {true, false}) {
    RaceTrack track(0);
    RaceCar& car = track.AddCar(0, 0);
    RaceCar& ghost = track.AddCar(1, 1);
    ghost.driver->SetEnabled(false);
    ghost.vehicle->canControl = false;
    const Transform& at = car.object->transform();
    ghost.object->transform().SetPositionAndRotation(at.position() + at.forward() * 15.0f, at.rotation());
    for (Collider* c : ghost.object->GetComponentsInChildren<Collider>(true)) c->SetEnabled(touchable);
    ghost.object->GetComponent<Rigidbody>()->isKinematic = true;
    track.RunUntilFinished(4);
    const float speed = car.vehicle->forwardSpeed();
    if (touchable) {
      EXPECT_LT(speed, 5) << "a car it can hit, standing still, stops it";
    } else {
      EXPECT_GT(speed, 20) << "a car it cannot hit does not";
    }
  }
}

// A car thrown over a wall (a copy placed into it from late states can throw it that far)
// finds its way back to the road and races its laps, on either side of the road and facing
// either way along it.
TEST(ComputerDriverLimits, ACarThrownOverAWallComesBackAndRacesOn) {
  struct Thrown {
    const char* where;
    float aside;  // metres right of the start slot, along the car's right
    bool turned;  // facing back along the road
  };
  for (const Thrown& t : {Thrown{"outside, right", 20, false}, Thrown{"outside, left", -20, false},
                          Thrown{"outside, turned", 20, true}, Thrown{"far out", 45, false}}) {
    RaceTrack track(0);
    RaceCar& car = track.AddCar(0, 0);
    car.vehicle->canControl = true;
    Transform& at = car.object->transform();
    const Quaternion facing = t.turned ? at.rotation() * Quaternion::Euler(0, 180, 0) : at.rotation();
    at.SetPositionAndRotation(at.position() + at.right() * t.aside, facing);
    track.RunUntilFinished(kRaceBound + 60);
    std::cout << t.where << ": " << Describe(0, 0, car, track.checkpointCount()) << "\n";
    EXPECT_EQ(car.tracker->state, RaceState::FINISHED) << t.where;
    EXPECT_GE(car.driver->recoveries(), 1) << t.where;
    // Put back on the road within seconds: the first lap is hardly slower than a clean one.
    const std::vector<double> laps = LapTimes(*car.log, track.checkpointCount());
    EXPECT_EQ(laps.size(), static_cast<std::size_t>(kRaceLaps)) << t.where;
    if (!laps.empty()) {
      EXPECT_LT(laps.front(), laps.back() + 10) << t.where;
    }
  }
}

}  // namespace
}  // namespace chicane::test
