// The odometer: distance per physics step, loading the stored mileage, the ten-second saves,
// and only the started car counting.

#include <gtest/gtest.h>

#include "../race/RoomDevices.h"
#include "platform/Rigidbody.h"
#include "platform/VehicleController.h"
#include "progress/SecureValues.h"
#include "social/Odometer.h"

namespace chicane::test {
namespace {

// A unit is a hundred metres: 30 m/s held for 0.02 s covers 0.6 m, which is 0.006 units.
struct StepCase {
  float metresPerSecond, stepSeconds, units;
};

class StepDistance : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepDistance, IsTheDistanceCoveredInHundredsOfMetres) {
  const StepCase& c = GetParam();
  EXPECT_NEAR(Odometer::StepDistance(c.metresPerSecond, c.stepSeconds), c.units, 1e-7f);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepDistance,
                         ::testing::Values(StepCase{0, 0.02f, 0}, StepCase{30, 0.01f, 0.003f},
                                           StepCase{30, 0.02f, 0.006f}, StepCase{100, 0.005f, 0.005f}));

// Offline cars flying without gravity at a constant speed, so that distance is speed × time.
class Mileage : public ::testing::Test {
 protected:
  static constexpr float kSpeed = 30;  // m/s
  RoomDevices room;
  Device* device = nullptr;

  void SetUp() override { device = &room.Add("Solo"); }
  // The odometer comes back not yet started: the test calls StartOdometer itself, after it has set
  // up any stored mileage. With gravity and downforce off, the expected mileages follow from speed
  // and time alone.
  Odometer& FlyingCar(Vector3 at) {
    GameObject* car = device->Instantiate("Car", at, Quaternion::Identity());
    EXPECT_NE(car, nullptr);
    auto* body = car->GetComponent<Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({0, 0, kSpeed});
    car->GetComponent<VehicleController>()->downforce = 0;  // nothing pulls it down to the ground
    return *car->GetComponent<Odometer>();
  }
  void Seconds(float s) {
    // Rounded, not cut off: a quotient that float arithmetic leaves just under a whole number
    // would otherwise lose a frame.
    const int frames = static_cast<int>(std::lround(s / RoomDevices::kFrame));
    for (int i = 0; i < frames; ++i) device->Frame(RoomDevices::kFrame);
  }
  [[nodiscard]] float Stored() { return SecureValues::Of(*device).GetMileage(); }
};

TEST_F(Mileage, OnlyTheStartedCarCountsFromTheStoredMileage) {
  SecureValues::Of(*device).SetMileage("12.5");
  Odometer& local = FlyingCar({0, 20, 0});
  Odometer& other = FlyingCar({20, 20, 0});
  local.StartOdometer();
  EXPECT_FLOAT_EQ(local.odometer, 12.5f);
  Seconds(2);
  // Two seconds at 30 m/s are 60 m, or 0.6 units, on top of the loaded 12.5: about 13.1.
  EXPECT_NEAR(local.odometer, 12.5f + 2 * kSpeed / 100, 0.01f);
  EXPECT_EQ(other.odometer, 0);
}

TEST_F(Mileage, ADamagedStoredMileageStartsFromZero) {
  // Written straight into the preferences, past SecureValues, so the stored text is not one that
  // SetMileage produced.
  device->prefs().SetString("Mileage", "not a cipher text");
  Odometer& local = FlyingCar({0, 20, 0});
  local.StartOdometer();
  EXPECT_EQ(local.odometer, 0);
}

TEST_F(Mileage, IsSavedEveryTenSecondsAndTheLastStretchIsLost) {
  Odometer& local = FlyingCar({0, 20, 0});
  local.StartOdometer();
  Seconds(9.9f);
  EXPECT_EQ(Stored(), 0) << "nothing before the first ten seconds";
  // This makes 10.1 s in all, just past the first save, which holds about 3 units.
  Seconds(0.2f);
  const float first = Stored();
  EXPECT_NEAR(first, 10 * kSpeed / 100, 0.02f);
  // At 19.8 s the second save is still ahead, so the stored value must be exactly the first one;
  // the 0.4 s after that cross the 20 s mark.
  Seconds(9.7f);
  EXPECT_EQ(Stored(), first);
  Seconds(0.4f);
  EXPECT_NEAR(Stored(), 20 * kSpeed / 100, 0.03f);
  Seconds(5);
  EXPECT_NEAR(local.odometer - Stored(), 5 * kSpeed / 100, 0.05f) << "the scene ending now would lose these";
}

// A slowed game runs fewer physics steps, each as long as ever: the odometer follows the car.
TEST_F(Mileage, CountsTheDistanceTheCarCoversWhateverTheTimeScale) {
  float x = 0;
  for (const float scale : {1.0f, 0.5f, 0.25f}) {
    // The cars of earlier rounds are still in the scene, so each round flies in a lane of its own.
    Odometer& local = FlyingCar({x += 20, 20, 0});
    local.StartOdometer();
    device->SetTimeScale(scale);
    const float startUnits = local.odometer;
    const Vector3 start = local.transform().position();
    Seconds(4);
    const float covered = Distance(start, local.transform().position());
    // Keeps the comparison below from passing with a car that hardly moved: at scale 0.25 it must
    // cover more than 27 m.
    EXPECT_GT(covered, 4 * kSpeed * scale * 0.9f) << "time scale " << scale;
    EXPECT_NEAR((local.odometer - startUnits) * 100, covered, covered * 0.02f) << "time scale " << scale;
    device->SetTimeScale(1);
  }
}

TEST_F(Mileage, StandsStillWhileTheGameIsPaused) {
  Odometer& local = FlyingCar({0, 20, 0});
  local.StartOdometer();
  Seconds(1);
  const float before = local.odometer;
  device->SetTimeScale(0);
  // Three times the save interval: about 0.3 units are already counted, so a save running on real
  // time would leave a stored value above zero.
  Seconds(30);
  EXPECT_EQ(local.odometer, before);
  EXPECT_EQ(Stored(), 0) << "the save waits on scaled time";
}

}  // namespace
}  // namespace chicane::test
