#pragma once
// A race track on a Device of its own, on virtual time: the physics and race components
// registered, the track template "TrackN" + index instantiated into an empty scene (no race
// manager), and cars from the templates "CarBody" + index set on its start slots under the
// computer driver, each with a progress tracker and a log of what it drove through.

#include <memory>
#include <string>
#include <vector>

#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "platform/ComponentRegistry.h"
#include "platform/ComputerDriver.h"
#include "platform/TrackRoad.h"
#include "platform/VehicleController.h"
#include "race/CarRaceControl.h"

namespace chicane::test {

inline constexpr int kTracks = 4;
inline constexpr int kCarBodies = 4;
inline constexpr int kRaceLaps = 3;

// What one car did: the checkpoints it entered, with their times, and how far its centre
// strayed from the middle of the road.
class DriveLog : public Component {
 public:
  struct Pass {
    std::string checkpoint;
    double time = 0;
  };
  const TrackRoad* road = nullptr;
  std::vector<Pass> passes;
  float widestStray = 0;  // metres from the centre line, the most seen

 protected:
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
};

struct RaceCar {
  GameObject* object = nullptr;
  VehicleController* vehicle = nullptr;
  ComputerDriver* driver = nullptr;
  CarRaceControl* tracker = nullptr;
  DriveLog* log = nullptr;
};

class RaceTrack {
 public:
  explicit RaceTrack(int trackIndex);

  // A car of body `body` on the start slot "Slot" + (slot + 1), racing `kRaceLaps` laps.
  RaceCar& AddCar(int body, int slot);
  // Virtual time in physics steps until every car has finished or `seconds` have passed.
  void RunUntilFinished(double seconds);
  // One frame of one physics step.
  void Step();

  [[nodiscard]] Scene& scene() const { return device_->scene(); }
  [[nodiscard]] const TrackRoad& road() const { return *road_; }
  [[nodiscard]] int checkpointCount() const { return checkpoints_; }
  [[nodiscard]] double now() const { return device_->time().time; }
  [[nodiscard]] float stepSeconds() const { return device_->time().fixedDeltaTime; }
  [[nodiscard]] const std::vector<std::unique_ptr<RaceCar>>& cars() const { return cars_; }

 private:
  ComponentRegistry registry_;
  ContentLibrary content_;
  std::unique_ptr<Device> device_;
  GameObject* track_ = nullptr;
  const TrackRoad* road_ = nullptr;
  int checkpoints_ = 0;
  std::vector<std::unique_ptr<RaceCar>> cars_;
};

}  // namespace chicane::test
