// The chase camera at a race's start: the race scene keeps its camera at the origin until a
// car is given to it, and whichever start slot that car stands on, the first frame must show
// it from behind, not from the camera's old place or on its way in across the grid.

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/ChaseCamera.h"
#include "platform/Collider.h"
#include "platform/Scene.h"
#include "support/RaceTrack.h"

namespace chicane::test {
namespace {

// The first second of the countdown, in physics steps.
constexpr int kGridFrames = 50;
// How far the camera may stand from its place behind the car (the car settles on its springs).
constexpr float kPlaceTolerance = 0.05f;

struct Slot {
  int track;
  int slot;
};

void PrintTo(const Slot& s, std::ostream* out) { *out << "TrackN" << s.track << " Slot" << s.slot + 1; }

// Metres between a point and a car's body, seen from above: its contact box on the ground.
float FootprintDistance(const Collider& box, Vector3 point) {
  const Vector3 local = box.transform().InverseTransformPoint(point) - box.center;
  const float along = std::max(std::abs(local.z) - box.size.z * 0.5f, 0.0f);
  const float side = std::max(std::abs(local.x) - box.size.x * 0.5f, 0.0f);
  return std::hypot(along, side);
}

class ChaseCameraOnTheGrid : public testing::TestWithParam<Slot> {};

TEST_P(ChaseCameraOnTheGrid, StandsBehindItsCarFromTheFirstFrame) {
  const Slot s = GetParam();
  RaceTrack track(s.track);
  RaceCar* followed = nullptr;
  for (int slot = 0; slot < 4; ++slot) {
    RaceCar& car = track.AddCar(slot % kCarBodies, slot);
    car.vehicle->canControl = false;  // held on the grid, as before the lights
    if (slot == s.slot) followed = &car;
  }
  GameObject& cameraObject = track.scene().CreateObject("Camera");
  auto& chase = cameraObject.AddComponent<ChaseCamera>();
  const float nearPlane = cameraObject.AddComponent<Camera>().nearClipPlane;
  chase.SetTarget(&followed->object->transform());

  for (int frame = 0; frame < kGridFrames; ++frame) {
    track.Step();
    SCOPED_TRACE("frame " + std::to_string(frame));
    const Transform& car = followed->object->transform();
    const Vector3 at = cameraObject.transform().position();
    const Vector3 back = -Vector3{car.forward().x, 0, car.forward().z}.Normalized();
    const Vector3 offset = at - car.position();
    const Vector3 flat{offset.x, 0, offset.z};
    ASSERT_NEAR(Dot(flat, back), chase.distance, kPlaceTolerance) << "not behind its car";
    ASSERT_NEAR((flat - back * Dot(flat, back)).Magnitude(), 0, kPlaceTolerance) << "beside its car";
    ASSERT_NEAR(offset.y, chase.height, kPlaceTolerance) << "not above its car";
    for (const auto& other : track.cars()) {
      if (other.get() == followed) continue;
      const auto* body = other->object->transform().Find("Contacts")->gameObject().GetComponent<Collider>();
      ASSERT_GT(FootprintDistance(*body, at), nearPlane) << "over " << other->object->name;
    }
  }
}

// Once behind its car the camera eases after it, so that a car set back on its wheels does not
// jerk the view; a new car given to it is again taken up in place.
TEST(ChaseCameraFollowing, EasesAfterItsCarAndTakesUpANewCarInPlace) {
  RaceTrack track(0);
  RaceCar& first = track.AddCar(0, 0);
  RaceCar& second = track.AddCar(1, 1);
  for (RaceCar* car : {&first, &second}) car->vehicle->canControl = false;
  auto& chase = track.scene().CreateObject("Camera").AddComponent<ChaseCamera>();
  const auto placeBehind = [&](const RaceCar& car) {
    const Transform& t = car.object->transform();
    return t.position() - Vector3{t.forward().x, 0, t.forward().z}.Normalized() * chase.distance +
           Vector3::Up() * chase.height;
  };
  chase.SetTarget(&first.object->transform());
  track.Step();
  Transform& car = first.object->transform();
  car.SetPosition(car.position() + car.forward() * 10.0f);
  const float before = Distance(chase.transform().position(), placeBehind(first));
  track.Step();
  const float after = Distance(chase.transform().position(), placeBehind(first));
  EXPECT_LT(after, before * 0.95f) << "the camera did not follow its car";
  EXPECT_GT(after, before * 0.5f) << "the camera jumped after its car";

  chase.SetTarget(&second.object->transform());
  track.Step();
  EXPECT_LT(Distance(chase.transform().position(), placeBehind(second)), kPlaceTolerance);
}

std::vector<Slot> EverySlot() {
  std::vector<Slot> slots;
  for (int t = 0; t < kTracks; ++t) {
    for (int k = 0; k < 4; ++k) slots.push_back({t, k});
  }
  return slots;
}

INSTANTIATE_TEST_SUITE_P(Grids, ChaseCameraOnTheGrid, testing::ValuesIn(EverySlot()));

}  // namespace
}  // namespace chicane::test
