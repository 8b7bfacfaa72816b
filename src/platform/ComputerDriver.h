#pragma once
// Drives the car of its object round the track's route at racing speed: it steers at a point
// ahead on the route, plans its speed from the bends ahead and the car's grip, moves aside for
// slower cars in front, and recovers when the car is stuck (backs off, then is put back on the
// route), lies on its side or roof, or has left the road beyond its walls. It can be added to a car at any time and writes the
// car's inputs only while the car accepts control.
// Implemented in physics/ComputerDriver.cpp, beside the physics world that does its work.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace chicane {

class TrackRoad;
class TrackRoute;
class VehicleController;

class ComputerDriver : public Component {
 public:
  Ref<TrackRoute> route;        // empty: the scene's route is found at Start
  float gripShare = 0.8f;       // share of the tyres' grip the driver dares use in bends
  float wheelBase = 2.7f;       // metres between the axles, for aiming the steering

  static void Fields(auto& f) {
    f.Field("route", &ComputerDriver::route);
    f.Field("gripShare", &ComputerDriver::gripShare);
    f.Field("wheelBase", &ComputerDriver::wheelBase);
  }

  // Index of the route point nearest to the car as last seen.
  [[nodiscard]] std::int32_t routeIndex() const { return routeIndex_; }
  // How often the car had to be put back on the route.
  [[nodiscard]] std::int32_t recoveries() const { return recoveries_; }
  // The speed the driver aims for at each route point, m/s.
  [[nodiscard]] const std::vector<float>& targetSpeeds() const { return targetSpeeds_; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void Plan();
  void FindRouteIndex(bool everywhere);
  void PutBackOnRoute();
  [[nodiscard]] float SpeedLimitForTraffic(float wanted);

  VehicleController* vehicle_ = nullptr;
  std::vector<float> targetSpeeds_;
  std::int32_t routeIndex_ = -1;
  std::int32_t recoveries_ = 0;
  float laneOffset_ = 0;        // metres right of the route
  float laneTarget_ = 0;        // metres right of the route
  float laneHold_ = 0;          // seconds left before drifting back to the route
  float stuckTime_ = 0;         // seconds pushing without moving
  float reverseTime_ = 0;       // seconds of backing off left
  float reverseSteer_ = 0;      // steering while backing off
  std::int32_t backOffs_ = 0;   // back-offs since the car last made progress
  std::int32_t stuckAt_ = -1;   // route index where the car got stuck
  float upsetTime_ = 0;         // seconds on its side or roof
  Ref<TrackRoad> road_;         // empty: a scene without a road's centre line
  std::int32_t roadCheckStep_ = 0;
  bool offRoad_ = false;        // beyond the walls when last measured
  float offRoadTime_ = 0;       // seconds beyond the walls
};

}  // namespace chicane
