#include "platform/ComputerDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/RacingSpeeds.h"
#include "platform/Collider.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "platform/TrackRoad.h"
#include "platform/TrackRoute.h"
#include "platform/VehicleController.h"
#include "platform/VehicleRules.h"

namespace chicane {

namespace {
constexpr float kStuckAfter = 2.0f;       // seconds pushing without moving
constexpr float kBackOffFor = 1.5f;       // seconds of reversing out
constexpr int kBackOffsBeforeReset = 2;   // then the car is put back on the route
constexpr float kUpsetAfter = 1.5f;       // seconds on the side or roof
// Beyond the walls a car can drive round the outside of the track for ever, missing every
// checkpoint, as a car thrown over a wall did: farther than this past the kerb, for longer
// than that, it is put back. The road is measured every few steps only; it is a walk round
// the whole centre line.
constexpr float kBeyondKerb = 3.0f;       // metres
constexpr float kOffRoadAfter = 2.0f;     // seconds
constexpr int kRoadCheckSteps = 10;
constexpr float kLaneWidth = 3.0f;        // metres aside when passing
constexpr float kLaneHold = 2.5f;         // seconds before drifting back
constexpr float kLaneRate = 2.5f;         // metres per second sideways
constexpr float kAlongside = 5.0f;        // metres ahead or behind that count as beside
constexpr float kMergeGap = 12.0f;        // metres ahead or behind kept clear to change lanes
// Metres aside from a near car that a new lane must keep: the other car may be moving over too.
constexpr float kMergeClearance = kLaneWidth + 0.5f;
constexpr float kInLine = 1.2f;           // metres aside within which a car is ahead or behind
constexpr float kSideClearance = 2.6f;    // metres aside that two cars need
constexpr float kFollowReach = 40.0f;     // metres ahead to look out for slower cars
constexpr float kFollowTime = 0.4f;       // seconds of gap kept behind a slower car
constexpr std::size_t kPassLookAhead = 8; // route points ahead that must allow full speed to pass
constexpr float kLeastThrottle = 0.35f;   // traction control never holds the car below this
constexpr float kLookAheadMin = 7.0f;     // metres
constexpr float kLookAheadPerSpeed = 0.5f; // metres per m/s

// The most throttle the driven tyres can carry: the grip that cornering leaves over, on the
// driven wheels' share of the weight, against the engine's full pull. More only spins the
// wheels, and spinning rear wheels swing the tail out of a bend.
float TractionThrottle(const VehicleController& vehicle) {
  const Rigidbody* rb = vehicle.body();
  if (!rb || rb->mass <= 0 || vehicle.motorForce <= 0) return 1;
  const float grip = vehicle.grip() * kGravity;
  const float cornering = std::abs(vehicle.forwardSpeed() * rb->angularVelocity().y);
  const float left = std::sqrt(std::max(grip * grip - cornering * cornering, 0.0f));
  const float drivenShare = vehicle.driveType == DriveType::AllWheels ? 1.0f : 0.5f;
  return std::clamp(left * drivenShare * rb->mass / vehicle.motorForce, kLeastThrottle, 1.0f);
}
}  // namespace

void ComputerDriver::Start() {
  vehicle_ = GetComponent<VehicleController>();
  if (!route) route = runtime().scene().FindObjectOfType<TrackRoute>();
  // The arena's road has no centre line: there the walls are the only bound.
  TrackRoad* road = runtime().scene().FindObjectOfType<TrackRoad>();
  road_ = road && !road->centerLine.empty() ? road : nullptr;
  Plan();
}

void ComputerDriver::Plan() {
  targetSpeeds_.clear();
  const TrackRoute* r = route.get();
  if (!vehicle_ || !r || r->points.size() < 3) return;
  const float grip = std::max(vehicle_->grip(), 0.1f) * kGravity * gripShare;
  targetSpeeds_ = RacingSpeeds(r->points, grip, grip * 0.8f, vehicle_->topSpeed / 3.6f * 0.97f);
  FindRouteIndex(true);
  // Start in the lane the car stands in: cars side by side on a grid all heading for the
  // route would meet on it.
  const auto i = static_cast<std::size_t>(routeIndex_);
  const Vector3 along = Flat(r->points[(i + 1) % r->points.size()] - r->points[i]).Normalized();
  const float aside = Dot(Flat(transform().position() - r->points[i]), Cross(Vector3::Up(), along));
  laneOffset_ = laneTarget_ = std::clamp(aside, -kLaneWidth, kLaneWidth);
  laneHold_ = kLaneHold;
}

void ComputerDriver::FindRouteIndex(bool everywhere) {
  const auto& points = route->points;
  const int n = static_cast<int>(points.size());
  const Vector3 here = Flat(transform().position());
  int best = routeIndex_ < 0 ? 0 : routeIndex_;
  float bestDistance = std::numeric_limits<float>::infinity();
  const int from = everywhere || routeIndex_ < 0 ? 0 : routeIndex_ - 5;
  const int to = everywhere || routeIndex_ < 0 ? n : routeIndex_ + 25;
  for (int k = from; k < to; ++k) {
    const int i = ((k % n) + n) % n;
    const float d = Distance(here, Flat(points[static_cast<std::size_t>(i)]));
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  routeIndex_ = best;
}

void ComputerDriver::PutBackOnRoute() {
  const auto& points = route->points;
  const std::size_t n = points.size();
  const auto i = static_cast<std::size_t>(routeIndex_);
  const Vector3 ahead = points[(i + 1) % n] - points[i];
  transform().SetPositionAndRotation(points[i] + Vector3::Up() * 0.3f, Quaternion::LookRotation(Flat(ahead)));
  if (Rigidbody* rb = vehicle_->body()) {
    rb->SetVelocity(Vector3::Zero());
    rb->SetAngularVelocity(Vector3::Zero());
  }
  ++recoveries_;
  stuckTime_ = reverseTime_ = upsetTime_ = offRoadTime_ = 0;
  offRoad_ = false;
  backOffs_ = 0;
  laneOffset_ = laneTarget_ = 0;
}

float ComputerDriver::SpeedLimitForTraffic(float wanted) {
  const IPhysicsWorld* world = runtime().services().Find<IPhysicsWorld>();
  if (!world) return wanted;
  const Vector3 here = transform().position();
  // Ahead and aside along the route, not the car's nose: two cars that have turned towards
  // each other would otherwise both wait for the other.
  const auto& points = route->points;
  const auto i = static_cast<std::size_t>(routeIndex_);
  const Vector3 forward = Flat(points[(i + 1) % points.size()] - points[i]).Normalized();
  const Vector3 right = Cross(Vector3::Up(), forward);
  const float mySpeed = vehicle_->forwardSpeed();
  // Passing is for roads where the car keeps its speed: side by side into a braking zone, the
  // two cars meet in the bend.
  bool roomToPass = true;
  for (std::size_t k = 1; k <= kPassLookAhead; ++k) {
    roomToPass = roomToPass && targetSpeeds_[(i + k) % points.size()] >= wanted * 0.95f;
  }
  float limit = wanted;
  for (const VehicleController* other : world->vehicles()) {
    // A car that touches nothing (a copy whose owner has fallen silent) is no traffic.
    const Collider* body = other->GetComponent<Collider>();
    if (other == vehicle_ || (body && !body->isActiveAndEnabled())) continue;
    const Vector3 gap = other->transform().position() - here;
    const float along = Dot(gap, forward);
    const float aside = Dot(gap, right);
    const bool inAnotherLane = std::abs(aside) > kInLine;
    if (inAnotherLane && std::abs(along) < kMergeGap && std::abs(laneOffset_ + aside - laneTarget_) < kMergeClearance) {
      // Moving into the lane of a car beside or near: stay in this one until there is a gap.
      laneTarget_ = laneOffset_;
      laneHold_ = std::max(laneHold_, 0.5f);
    }
    if (inAnotherLane && std::abs(along) < kAlongside && std::abs(aside) < kLaneWidth + 1.0f) {
      // A car beside: move away from one that is too near, or one of the two ends up pushed
      // off the road.
      if (std::abs(aside) < kSideClearance) {
        laneTarget_ = std::clamp(laneOffset_ + (aside > 0 ? -1.0f : 1.0f), -kLaneWidth, kLaneWidth);
      }
      laneHold_ = std::max(laneHold_, 0.5f);
      continue;
    }
    if (along <= 0 || along > kFollowReach || std::abs(aside) > kSideClearance) continue;
    const float theirs = other->forwardSpeed();
    if (roomToPass && theirs < mySpeed - 0.5f && along < 25) {
      // Pass on the side of the route away from the slower car, wherever this car is now.
      laneTarget_ = laneOffset_ + aside > 0 ? -kLaneWidth : kLaneWidth;
      laneHold_ = kLaneHold;
    }
    // Keep a gap of a car's length and a little time behind it.
    if (along < 6.0f + kFollowTime * std::max(mySpeed, 0.0f)) limit = std::min(limit, std::max(theirs - 1.0f, 0.0f));
  }
  return limit;
}

void ComputerDriver::FixedUpdate() {
  if (!vehicle_ || targetSpeeds_.empty() || !vehicle_->canControl) return;
  const float dt = runtime().time().deltaTime;
  const auto& points = route->points;
  const std::size_t n = points.size();

  FindRouteIndex(false);
  const Vector3 up = transform().up();
  upsetTime_ = Dot(up, Vector3::Up()) < 0.3f ? upsetTime_ + dt : 0.0f;
  if (const TrackRoad* road = road_.get(); road && ++roadCheckStep_ >= kRoadCheckSteps) {
    roadCheckStep_ = 0;
    offRoad_ = road->DistanceFromCenter(transform().position()) > road->width * 0.5f + kBeyondKerb;
  }
  offRoadTime_ = offRoad_ ? offRoadTime_ + dt : 0.0f;
  if (upsetTime_ > kUpsetAfter || offRoadTime_ > kOffRoadAfter) {
    PutBackOnRoute();
    return;
  }

  const float speed = vehicle_->forwardSpeed();
  if (reverseTime_ > 0) {
    reverseTime_ -= dt;
    vehicle_->steerInput = reverseSteer_;
    vehicle_->throttleInput = 0;
    vehicle_->brakeInput = 1;
    vehicle_->handbrakeInput = 0;
    return;
  }

  laneHold_ = std::max(0.0f, laneHold_ - dt);
  if (laneHold_ <= 0) laneTarget_ = 0;
  const float wantedSpeed = SpeedLimitForTraffic(targetSpeeds_[(static_cast<std::size_t>(routeIndex_) + 2) % n]);
  const float laneStep = kLaneRate * dt;
  laneOffset_ += std::clamp(laneTarget_ - laneOffset_, -laneStep, laneStep);

  // Aim at a point ahead on the route, beside it by the lane offset.
  const float reach = kLookAheadMin + kLookAheadPerSpeed * std::max(speed, 0.0f);
  std::size_t i = static_cast<std::size_t>(routeIndex_);
  float travelled = 0;
  // At most once round the route: the look-ahead never needs more, however fast the car.
  for (std::size_t walked = 0; travelled < reach && walked < n; ++walked) {
    travelled += Distance(points[i], points[(i + 1) % n]);
    i = (i + 1) % n;
  }
  const Vector3 along = Flat(points[(i + 1) % n] - points[i]).Normalized();
  const Vector3 aim = points[i] + Cross(Vector3::Up(), along) * laneOffset_;
  const Vector3 toAim = Flat(aim - transform().position());
  const float x = Dot(toAim, transform().right());
  const float z = Dot(toAim, transform().forward());
  const float alpha = std::atan2(x, z);
  const float lookDistance = std::max(toAim.Magnitude(), 1.0f);
  const float wheelAngle = std::atan(2.0f * wheelBase * std::sin(alpha) / lookDistance) * kRadToDeg;
  const float fullLock = std::max(SteerAngle(1, vehicle_->speed(), vehicle_->topSpeed, vehicle_->maxSteerAngle,
                                             vehicle_->highSpeedSteerAngle),
                                  1.0f);
  vehicle_->steerInput = std::clamp(wheelAngle / fullLock, -1.0f, 1.0f);

  const float error = wantedSpeed - speed;
  vehicle_->handbrakeInput = 0;
  if (error >= 0) {
    vehicle_->throttleInput = std::clamp(0.4f + error * 0.3f, 0.0f, TractionThrottle(*vehicle_));
    vehicle_->brakeInput = 0;
  } else if (error > -1.0f) {
    vehicle_->throttleInput = 0;
    vehicle_->brakeInput = 0;
  } else {
    vehicle_->throttleInput = 0;
    vehicle_->brakeInput = std::clamp(-error * 0.25f, 0.0f, 1.0f);
  }

  // Pushing without getting anywhere: back off, and after that twice, start again on the route.
  const bool pushing = vehicle_->throttleInput > 0.3f && std::abs(speed) < 1.0f;
  stuckTime_ = pushing ? stuckTime_ + dt : 0.0f;
  if (stuckTime_ > kStuckAfter) {
    stuckTime_ = 0;
    if (stuckAt_ >= 0 && std::abs(routeIndex_ - stuckAt_) > 10) backOffs_ = 0;
    stuckAt_ = routeIndex_;
    if (++backOffs_ > kBackOffsBeforeReset) {
      PutBackOnRoute();
      return;
    }
    reverseTime_ = kBackOffFor;
    // Backing out with the wheels turned the other way points the nose back at the route.
    reverseSteer_ = -vehicle_->steerInput;
  }
}

}  // namespace chicane
