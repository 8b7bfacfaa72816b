#include "race/CarRaceControl.h"

#include <cmath>
#include <string>

#include "network/NetworkCar.h"
#include "platform/Collider.h"
#include "platform/NetworkView.h"
#include "platform/RemoteCallNames.h"
#include "platform/Runtime.h"
#include "platform/VehicleController.h"
#include "platform/rooms/RoomService.h"
#include "race/RaceLapSource.h"

namespace chicane {

namespace {

// Offline the device is the whole room, and so its own authority.
bool IsMasterClient(Runtime& runtime) {
  const RoomService* rooms = runtime.services().Find<RoomService>();
  return !rooms || !rooms->InRoom() || rooms->IsMasterClient();
}

}  // namespace

CarRaceControl::CarRaceControl() {
  // A call with missing or mistyped arguments keeps this device's own values for them.
  HandleRemote(remote::CorrectedTimeAndPosition, RemoteSender::Master, [this](const Values& args) {
    CorrectedTimeAndPosition(ArgOr<float>(args, 0, raceTime), ArgOr<std::int32_t>(args, 1, currentPosition));
  });
}

float CarRaceControl::ProgressNumber(Vector3 car, Vector3 waypoint, std::int32_t waypointsPassed) {
  return 1000.0f - Distance(car, waypoint) + static_cast<float>(1000 * waypointsPassed);
}

bool CarRaceControl::IsWrongWay(Vector3 car, Vector3 forward, Vector3 waypoint) {
  return Dot(waypoint - car, forward) < 0.0f;
}

std::int32_t CarRaceControl::CompareStandings(const RaceStanding& a, const RaceStanding& b) {
  const bool aFinished = a.state == RaceState::FINISHED;
  const bool bFinished = b.state == RaceState::FINISHED;
  if (aFinished != bFinished) return aFinished ? -1 : 1;
  if (aFinished) {
    if (a.currentPosition == b.currentPosition) return 0;
    return a.currentPosition < b.currentPosition ? -1 : 1;
  }
  if (a.distanceTraveled == b.distanceTraveled) return 0;
  return a.distanceTraveled > b.distanceTraveled ? -1 : 1;
}

std::int32_t CarRaceControl::CompareTo(const CarRaceControl& other) const {
  return CompareStandings(Standing(), other.Standing());
}

bool CarRaceControl::WrongWay() const {
  const Checkpoint* waypoint = currentWaypoint.get();
  if (!waypoint || !myTransform) return false;
  return IsWrongWay(myTransform->position(), myTransform->forward(), waypoint->transform().position());
}

void CarRaceControl::Start() {
  myTransform = &transform();
  networkCar_ = gameObject().GetComponentInParent<NetworkCar>();
  currentWaypoint = nullptr;
  if (GameObject* first = runtime().scene().Find("Checkpoint1")) currentWaypoint = first->GetComponent<Checkpoint>();
  if (!currentWaypoint) SetEnabled(false);
  if (const RaceLapSource* manager = runtime().scene().FindObjectOfType<RaceLapSource>()) {
    totalLaps = manager->TotalLaps();
  }
}

void CarRaceControl::FixedUpdate() { CatchUpWithOwner(); }

void CarRaceControl::Update() {
  if (++i == kRefreshFrames) {
    RefreshDistance();
    i = 0;
  }
  if (state == RaceState::RACING) {
    raceTime += runtime().time().deltaTime;
  } else if (state == RaceState::FINISHED && IsMasterClient(runtime())) {
    // The sender runs the call at once, which disables this tracker: it is sent once.
    if (NetworkView* view = gameObject().GetComponentInParent<NetworkView>()) {
      view->Rpc(remote::CorrectedTimeAndPosition, TargetGroup::All, {raceTime, currentPosition});
    }
  }
}

void CarRaceControl::RefreshDistance() {
  const Checkpoint* waypoint = currentWaypoint.get();
  if (!waypoint) return;
  distanceTraveled = ProgressNumber(myTransform->position(), waypoint->transform().position(), waypointsPassed);
}

void CarRaceControl::OnTriggerEnter(Collider& other) {
  // Only the expected checkpoint counts: shortcuts and reversing through an earlier one
  // count nothing.
  Checkpoint* checkpoint = other.GetComponent<Checkpoint>();
  if (!checkpoint || checkpoint != currentWaypoint.get()) return;
  PassCheckpoint(*checkpoint);
}

// The owner counted these passes on its own car, in ring order, so they are passed here in
// the same order; a count that is not ahead of this copy's (an old or repeated state) is
// nothing to catch up with.
void CarRaceControl::CatchUpWithOwner() {
  const auto owners = networkCar_ ? networkCar_->OwnersCheckpoints() : std::nullopt;
  if (!owners) return;
  // The count goes round every 64 checkpoints: ahead by up to half a round reads as ahead.
  constexpr std::uint32_t kRound = 1u << kCheckpointCountBits;
  const std::uint32_t ahead = (*owners - static_cast<std::uint32_t>(waypointsPassed)) & (kRound - 1);
  for (std::uint32_t behind = ahead < kRound / 2 ? ahead : 0; behind > 0 && currentWaypoint; --behind) {
    PassCheckpoint(*currentWaypoint.get());
  }
}

void CarRaceControl::PassCheckpoint(Checkpoint& checkpoint) {
  ++waypointsPassed;
  if (networkCar_) networkCar_->SetCheckpointsPassed(waypointsPassed);
  if (checkpoint.isStartFinish) {
    ++lapsCompleted;
    lapSplits_.push_back(raceTime);
  }
  if (lapsCompleted == totalLaps) {
    StopCar();
    state = RaceState::FINISHED;  // RACING (or an early pass) -> FINISHED, detected here
  }
  runtime().log().Write("Checkpoint - " + checkpoint.gameObject().name);
  currentWaypoint = checkpoint.next;
}

void CarRaceControl::StopCar() {
  VehicleController* car = gameObject().GetComponentInParent<VehicleController>();
  if (!car) return;
  car->canControl = false;
  car->steerInput = 0;
  car->throttleInput = 0;
  car->brakeInput = 1;
  car->handbrakeInput = 1;
}

void CarRaceControl::CorrectedTimeAndPosition(float time, std::int32_t position) {
  if (!std::isfinite(time) || time < 0 || position < 1 || position > kUnplaced) {
    runtime().log().Write("CorrectedTimeAndPosition: refused time " + std::to_string(time) + " and place " +
                          std::to_string(position));
    return;
  }
  currentPosition = position;
  raceTime = time;
  state = RaceState::FINISHED;  // any -> FINISHED, the master's word
  // The lap label shows lapsCompleted + 1, so after this it reads totalLaps of totalLaps. A
  // second correction (from a master that took over) must not count the lap off again.
  if (!masterResult_) --lapsCompleted;
  masterResult_ = true;
  SetEnabled(false);
}

}  // namespace chicane
