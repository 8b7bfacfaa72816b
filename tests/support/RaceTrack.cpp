/*
 * Builds a Device with one track and car bodies, without the rest of the game, and lets computer
 * drivers race on it. The constructor fills the content and registry before making the Device,
 * then installs physics and services before the track is created. Cars are added next, and the run
 * goes on until all have finished or time is up. A DriveLog on each car records how it drove.
 */
#include "support/RaceTrack.h"

#include <algorithm>

#include "engine/EngineComponents.h"
#include "physics/PhysicsSetup.h"
#include "platform/Collider.h"
#include "platform/TrackCheckpoint.h"
#include "race/Checkpoint.h"
#include "race/RegisterRaceComponents.h"
#include "support/OfflineServices.h"

namespace chicane::test {

// Keeps the largest distance from the road's centre over all physics steps; without a road nothing
// is measured.
void DriveLog::FixedUpdate() {
  if (road) widestStray = std::max(widestStray, road->DistanceFromCenter(transform().position()));
}

// Other triggers are ignored. A checkpoint passed again on a later lap adds another entry, so the
// list keeps the order of passing.
void DriveLog::OnTriggerEnter(Collider& other) {
  if (other.GetComponent<Checkpoint>()) passes.push_back({other.gameObject().name, runtime().time().time});
}

RaceTrack::RaceTrack(int trackIndex) {
  RegisterEngineComponents(registry_);
  RegisterPhysicsComponents(registry_);
  RegisterRaceComponents(registry_);
  // Only the physical content: the race scenes and the game's car templates need the rest
  // of the game.
  const auto templates = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder()).templates();
  const std::string trackName = "TrackN" + std::to_string(trackIndex);
  for (const auto& [name, doc] : templates) {
    if (name == trackName || name.starts_with("CarBody")) content_.AddTemplate(name, doc);
  }
  device_ = std::make_unique<Device>(content_, registry_);
  InstallPhysics(*device_);
  test::InstallOfflineServices(*device_, 1);
  track_ = device_->Instantiate(trackName, Vector3::Zero(), Quaternion::Identity(), {});
  road_ = track_->GetComponentInChildren<TrackRoad>();
  checkpoints_ = static_cast<int>(track_->GetComponentsInChildren<TrackCheckpoint>().size());
}

RaceCar& RaceTrack::AddCar(int body, int slot) {
  // Slots count from 0 in the code but from 1 in the track: slot 0 is "StartSlots/Slot1".
  const Transform* place = track_->transform().Find("StartSlots/Slot" + std::to_string(slot + 1));
  auto car = std::make_unique<RaceCar>();
  RaceCar& c = *car;
  c.object = device_->Instantiate("CarBody" + std::to_string(body), place->position(), place->rotation(),
                                  [&](GameObject& o) {
                                    c.driver = &o.AddComponent<ComputerDriver>();
                                    c.tracker = &o.AddComponent<CarRaceControl>();
                                    c.tracker->totalLaps = kRaceLaps;
                                    // Put straight into the racing state, as nothing here runs a
                                    // countdown.
                                    c.tracker->state = RaceState::RACING;
                                    c.log = &o.AddComponent<DriveLog>();
                                    c.log->road = road_;
                                  });
  c.vehicle = c.object->GetComponent<VehicleController>();
  cars_.push_back(std::move(car));
  return c;
}

// The limit is in game time from now. Running out of it is not reported, so the caller has to look
// at the cars' states; without cars it returns at once.
void RaceTrack::RunUntilFinished(double seconds) {
  const double end = now() + seconds;
  const float step = device_->time().fixedDeltaTime;
  const auto finished = [](const auto& car) { return car->tracker->state == RaceState::FINISHED; };
  while (now() < end && !std::all_of(cars_.begin(), cars_.end(), finished)) device_->Frame(step);
}

// A frame as long as the fixed step, so that frames and physics steps go one to one.
void RaceTrack::Step() { device_->Frame(device_->time().fixedDeltaTime); }

}  // namespace chicane::test
