#pragma once
// The progress tracker of one car: follows it round the checkpoint ring, counts checkpoints
// and laps, keeps its race time and the progress number by which cars are ranked, and stops
// the car when it has completed the race. Every device tracks every car from the positions
// it sees; the master client's final time and position ("CorrectedTimeAndPosition") are
// taken over by all.
//
// A copy of another device's car is never left behind the checkpoints its owner says the car
// has passed: a device that ran no frames for a while sees its copies close on their cars
// in a straight line, past checkpoints they never touch, and a master that lost a checkpoint
// of a car would never see it finish.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "race/Checkpoint.h"
#include "race/RaceState.h"

namespace chicane {

class NetworkCar;
class Transform;

// What ranking looks at of one car.
struct RaceStanding {
  RaceState state = RaceState::COUNTDOWN;
  std::int32_t currentPosition = 0;
  float distanceTraveled = 0;
};

class CarRaceControl : public Component {
 public:
  Ref<Checkpoint> currentWaypoint;   // the next checkpoint to pass
  std::int32_t lapsCompleted = 0;
  std::int32_t totalLaps = 2;        // replaced at start by the race manager's
  float distanceTraveled = 0;        // progress number, refreshed every tenth frame
  float raceTime = 0;                // seconds in RACING; after the finish the master's value
  // Places run from 1 (leading) to that of a car no ranking has placed yet, behind the
  // four start slots.
  static constexpr std::int32_t kUnplaced = 5;
  std::int32_t currentPosition = kUnplaced;
  std::int32_t waypointsPassed = 0;
  RaceState state = RaceState::COUNTDOWN;
  bool bot = false;
  std::int32_t carNumber = 0;        // car model of a bot, on the device that created it
  Transform* myTransform = nullptr;
  std::int32_t i = 0;                // frames since the last progress refresh

  static void Fields(auto& f) {
    f.Field("currentWaypoint", &CarRaceControl::currentWaypoint);
    f.Field("lapsCompleted", &CarRaceControl::lapsCompleted);
    f.Field("totalLaps", &CarRaceControl::totalLaps);
    f.Field("distanceTraveled", &CarRaceControl::distanceTraveled);
    f.Field("raceTime", &CarRaceControl::raceTime);
    f.Field("currentPosition", &CarRaceControl::currentPosition);
    f.Field("waypointsPassed", &CarRaceControl::waypointsPassed);
    f.Field("state", &CarRaceControl::state);
    f.Field("bot", &CarRaceControl::bot);
    f.Field("carNumber", &CarRaceControl::carNumber);
  }

  CarRaceControl();

  // Facing away from the current checkpoint; false while there is none.
  [[nodiscard]] bool WrongWay() const;
  // −1 when this car ranks ahead of `other`, 1 when behind, 0 when they cannot be told apart.
  [[nodiscard]] std::int32_t CompareTo(const CarRaceControl& other) const;
  // The master's final result for this car; also ends this tracker's frame work. A time
  // that is no real duration or a place outside 1..kUnplaced is refused whole.
  void CorrectedTimeAndPosition(float time, std::int32_t position);

  [[nodiscard]] RaceStanding Standing() const { return {state, currentPosition, distanceTraveled}; }
  // The master's correction has arrived: time and position are final on this device too.
  [[nodiscard]] bool HasMasterResult() const { return masterResult_; }
  // The race time at each counted pass of the start/finish line, in order.
  [[nodiscard]] const std::vector<float>& lapSplits() const { return lapSplits_; }

  // Every passed checkpoint is worth 1000 units, less the distance to the next one.
  [[nodiscard]] static float ProgressNumber(Vector3 car, Vector3 waypoint, std::int32_t waypointsPassed);
  [[nodiscard]] static bool IsWrongWay(Vector3 car, Vector3 forward, Vector3 waypoint);
  // Finished cars first, by position; the others by progress number, larger first.
  [[nodiscard]] static std::int32_t CompareStandings(const RaceStanding& a, const RaceStanding& b);

  static constexpr std::int32_t kRefreshFrames = 10;

 protected:
  void Start() override;
  // Catching up passes checkpoints in the physics step, as the triggers do: a finish found
  // there is ranked in the frame's ranking before this tracker's Update sends the master's
  // result, so the finished car's place is not one it held before it finished.
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void RefreshDistance();
  void StopCar();
  void PassCheckpoint(Checkpoint& checkpoint);
  void CatchUpWithOwner();

  bool masterResult_ = false;
  std::vector<float> lapSplits_;
  NetworkCar* networkCar_ = nullptr;  // none offline, where no copy needs catching up
};

}  // namespace chicane
