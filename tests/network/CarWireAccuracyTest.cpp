// The packed car state against the floats it replaced. A copy blended towards the unpacked
// states must look like a copy blended towards the exact ones, as the stream of floats gave
// them (the body to the same blend, each wheel set to the owner's hub and turned towards the
// owner's wheel rotation): a computer-driven car at race speed, on every race track.
//
// A wheel at speed turns most of a revolution between two states, so where its blend lands
// is noise on either stream (the shorter arc flips with the slightest change of the target):
// for the wheels, the rotation each copy turns them towards is compared, spin included.

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "network/CarCopyBlend.h"
#include "network/CarWireState.h"
#include "network/StateBlend.h"
#include "platform/Rigidbody.h"
#include "platform/Transform.h"
#include "support/RaceTrack.h"

namespace chicane::test {
namespace {


// The stated bound: how far the packed copy may be from the exact one at any step.
constexpr float kMostBodyMetres = 0.01f;
constexpr float kMostBodyDegrees = 0.5f;
constexpr float kMostHubMetres = 0.01f;
constexpr float kMostWheelTargetDegrees = 3.5f;

struct Heard {
  Vector3 position, velocity;
  Quaternion rotation = Quaternion::Identity();
  std::array<Vector3, 4> hubs{};             // in the car's frame
  std::array<Quaternion, 4> wheelRotations{};  // in the world
};

struct Worst {
  float body = 0, bodyTurn = 0, hub = 0, wheelTarget = 0;
  float travelled = 0;
};

Worst DriveAndCompare(int trackIndex, double seconds) {
  RaceTrack track(trackIndex);
  RaceCar& car = track.AddCar(0, 0);
  const Transform& body = car.object->transform();
  const VehicleController& controller = *car.vehicle;
  const CarShape shape = ShapeOf(controller, body);
  const float step = track.stepSeconds();

  CarCopyPose packed{body.position(), body.rotation(), {}, {}};
  for (std::size_t i = 0; i < 4; ++i) packed.wheelRotations[i] = controller.wheelNode(kWheelPositions[i])->rotation();
  CarCopyPose exact = packed;
  CarWireState heardPacked;
  CarCopyTarget target;
  Heard heardExact;
  float since = 0;
  Worst worst;
  Vector3 last = body.position();
  const int steps = static_cast<int>(seconds / step);
  for (int n = 0; n < steps; ++n) {
    track.Step();
    worst.travelled += Distance(body.position(), last);
    last = body.position();
    // 20 states a second over 50 steps a second: two steps apart, then three.
    if (n % 5 == 0 || n % 5 == 2) {
      const Vector3 velocity = car.object->GetComponent<Rigidbody>()->velocity();
      heardPacked = *UnpackCarState(PackCarState(SampleCarState(controller, body, velocity)));
      heardExact = {body.position(), velocity, body.rotation(), {}, {}};
      for (std::size_t i = 0; i < 4; ++i) {
        const Transform& node = *controller.wheelNode(kWheelPositions[i]);
        heardExact.hubs[i] = body.InverseTransformPoint(node.position());
        heardExact.wheelRotations[i] = node.rotation();
      }
      since = 0;
      target = TargetOf(heardPacked, shape);
      for (std::size_t i = 0; i < 4; ++i) {
        worst.wheelTarget = std::max(worst.wheelTarget, Angle(target.wheelRotations[i], heardExact.wheelRotations[i]));
      }
    }
    if (n < 2) continue;  // nothing heard yet
    BlendCarCopy(packed, heardPacked, target, since, step, shape);
    const float f = BlendFactor(step, kCarPoseRate);
    exact.position = BlendPosition(exact.position, ExtrapolatedPosition(heardExact.position, heardExact.velocity, since), f);
    exact.rotation = BlendRotation(exact.rotation, heardExact.rotation, f);
    for (std::size_t i = 0; i < 4; ++i) {
      exact.wheelHubs[i] = heardExact.hubs[i];
      exact.wheelRotations[i] =
          BlendRotation(exact.wheelRotations[i], heardExact.wheelRotations[i], BlendFactor(step, kCarWheelRate));
    }
    since += step;

    worst.body = std::max(worst.body, Distance(packed.position, exact.position));
    worst.bodyTurn = std::max(worst.bodyTurn, Angle(packed.rotation, exact.rotation));
    for (std::size_t i = 0; i < 4; ++i) {
      worst.hub = std::max(worst.hub, Distance(packed.wheelHubs[i], exact.wheelHubs[i]));
    }
  }
  return worst;
}

TEST(CarWireAccuracy, ACopyOfThePackedStateStaysWithinTheBoundOfACopyOfTheExactOneOnEveryTrack) {
  for (int t = 0; t < kTracks; ++t) {
    SCOPED_TRACE(::testing::Message() << "track " << t);
    const Worst worst = DriveAndCompare(t, 30);
    ASSERT_GT(worst.travelled, 300) << "the car raced";
    EXPECT_LT(worst.body, kMostBodyMetres);
    EXPECT_LT(worst.bodyTurn, kMostBodyDegrees);
    EXPECT_LT(worst.hub, kMostHubMetres);
    EXPECT_LT(worst.wheelTarget, kMostWheelTargetDegrees);
    std::printf("track %d: %.0f m driven; worst gap body %.2f mm %.3f deg, wheel hub %.2f mm, wheel target %.2f deg\n",
                t, worst.travelled, 1000 * worst.body, worst.bodyTurn, 1000 * worst.hub, worst.wheelTarget);
  }
}

}  // namespace
}  // namespace chicane::test
