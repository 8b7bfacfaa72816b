// The garage's orbit camera: its own turn, the player's finger and pinch, the pitch limits.

#include "handling/MouseOrbitImproved.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "support/TestDevice.h"

namespace chicane::test {
namespace {

// Twenty frames make one second.
constexpr float kOrbitFrame = 0.05f;

// Members are initialised in the order they are declared, so the device must stand before the
// scene objects that are created on it.
struct Orbit : ::testing::Test {
  TestDevice t;
  Device& d = t.Start();
  GameObject& car = d.scene().CreateObject("Car");
  GameObject& eye = d.scene().CreateObject("Eye");
  MouseOrbitImproved* orbit = nullptr;

  // The camera as the garage has it: pitched `pitch` degrees, turned `yaw`, 6 m from the car.
  MouseOrbitImproved& Make(float pitch = 30, float yaw = 0) {
    // The car stands off the origin, so a camera that circled the origin instead would fail the
    // position checks.
    car.transform().SetPosition({2, 0, 3});
    eye.transform().SetRotation(Quaternion::Euler(pitch, yaw, 0));
    eye.AddComponent<Camera>();
    orbit = &eye.AddComponent<MouseOrbitImproved>();
    orbit->target = &car;
    orbit->distance = 6;
    orbit->minDistance = 4;
    orbit->maxDistance = 9;
    orbit->pinchSpeed = 1;
    return *orbit;
  }
  // Called without touches, it is a frame with no finger on the screen.
  void Frame(std::vector<Touch> touches = {}) {
    d.input().SetTouches(std::move(touches));
    d.Frame(kOrbitFrame);
  }
  static Touch Finger(int id, Vector2 at, Vector2 moved, TouchPhase phase = TouchPhase::Moved) {
    return Touch{id, at, moved, phase};
  }
};

TEST_F(Orbit, WithoutTouchesItTurnsAtItsSpinSpeedAndCirclesTheTarget) {
  Make(30, 0);
  Frame();
  const float start = orbit->x;
  for (int i = 0; i < 20; ++i) Frame();  // one more second
  // 20 frames of 0.05 s at 175° a second make 175°. The remainder removes any wrap of the yaw in
  // between, and 175 stays below the 180 at which the sign would flip.
  EXPECT_NEAR(std::remainder(orbit->x - start, 360.0f), 175.0f, 1e-3f);
  EXPECT_FLOAT_EQ(orbit->y, 30);
  const Quaternion rotation = Quaternion::Euler(orbit->y, orbit->x, 0);
  // The camera sits 6 m back along its own line of sight, which keeps the car in the middle of the
  // view.
  const Vector3 expected = Vector3{2, 0, 3} + rotation * Vector3{0, 0, -6};
  EXPECT_NEAR(Distance(eye.transform().position(), expected), 0, 1e-4f);
  EXPECT_NEAR(Distance(eye.transform().position(), car.transform().position()), 6, 1e-4f);
}

TEST_F(Orbit, StartAnglesAreReadAsSignedAnglesBeforeThePitchLimits) {
  struct Case {
    float pitch, yaw;
    float startPitch, startYaw;  // after the first frame's clamp, before any turn
  };
  // Yaw 200 becomes 200 - 360 = -160. A pitch of -10 taken as 350 would be clamped to 80 instead
  // of 10, so the sign has to be settled before the limits apply.
  for (const Case& c : {Case{-10, 0, 10, 0}, Case{45, 200, 45, -160}, Case{85, 90, 80, 90}, Case{5, -30, 10, -30}}) {
    TestDevice fresh;
    Device& device = fresh.Start();
    GameObject& target = device.scene().CreateObject("Car");
    GameObject& camera = device.scene().CreateObject("Eye");
    camera.transform().SetRotation(Quaternion::Euler(c.pitch, c.yaw, 0));
    camera.AddComponent<Camera>();
    auto& o = camera.AddComponent<MouseOrbitImproved>();
    o.target = &target;
    // With no spin the frame leaves the yaw as it was read, so the start value itself can be
    // checked.
    o.spinSpeed = 0;
    device.Frame(kOrbitFrame);
    EXPECT_NEAR(o.y, c.startPitch, 1e-3f) << "modelled pitch " << c.pitch;
    EXPECT_NEAR(o.x, c.startYaw, 1e-3f) << "modelled yaw " << c.yaw;
  }
}

TEST_F(Orbit, ClampAngleBringsAngleWithinOneTurnThenIntoTheLimits) {
  struct Case {
    float angle, clamped;
  };
  // -370 comes to -10 after one turn and is then raised to 10; 430 comes to 70 and needs no limit;
  // 100 is within a turn already and is cut to 80.
  for (const Case& c : {Case{-370, 10}, Case{370, 10}, Case{45, 45}, Case{-10, 10}, Case{100, 80}, Case{430, 70}}) {
    EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(c.angle, 10, 80), c.clamped) << c.angle;
  }
}

TEST_F(Orbit, AOneFingerDragTurnsItAndItWaitsFiveSecondsBeforeTurningOnItsOwn) {
  Make(30, 0);
  Frame();
  const float before = orbit->x;
  Frame({Finger(0, {300, 200}, {10, -4})});  // right and down: yaw +35°, pitch +6°
  // The drag works out at 3.5° of yaw and 1.5° of pitch a pixel. The frame's own turn adds 175 *
  // 0.05 = 8.75°, so the yaw rises by 43.75° in all.
  EXPECT_NEAR(orbit->x, before + 175 * kOrbitFrame + 35, 1e-3f) << "its own turn of the frame, then the drag";
  EXPECT_NEAR(orbit->y, 36, 1e-3f);
  EXPECT_TRUE(orbit->isManualRotate);
  const float left = orbit->x;
  for (int i = 0; i < 99; ++i) Frame();  // 4.95 s after the drag
  EXPECT_FLOAT_EQ(orbit->x, left) << "the camera stays where the player left it";
  // These bring the wait to 5.1 s, a little past the limit, so that rounding in the summed frame
  // times cannot decide the result.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(orbit->isManualRotate);
  EXPECT_GT(orbit->x, left) << "and turns on its own again after 5 s";
}

TEST_F(Orbit, DraggingFarUpOrDownNeverLeavesThePitchLimits) {
  Make(30, 0);
  // At 1.5° a pixel one such frame asks for 750° of pitch, far beyond either limit.
  for (int i = 0; i < 10; ++i) Frame({Finger(0, {300, 200}, {0, -500})});
  EXPECT_FLOAT_EQ(orbit->y, 80);
  for (int i = 0; i < 10; ++i) Frame({Finger(0, {300, 200}, {0, 500})});
  EXPECT_FLOAT_EQ(orbit->y, 10);
}

TEST_F(Orbit, APinchChangesTheDistanceWithinItsLimitsAndEachPinchStartsAfresh) {
  Make(30, 0);
  Frame();
  // Fingers 200 px apart spreading by 20 px: away by 20 × 1 / 10 = 2 m.
  Frame({Finger(1, {390, 300}, {-10, 0}), Finger(2, {610, 300}, {10, 0})});
  EXPECT_NEAR(orbit->distance, 8, 1e-4f);
  // Another 20 px of spread asks for 8 + 2 = 10 m, which the limit of 9 cuts.
  Frame({Finger(1, {380, 300}, {-10, 0}), Finger(2, {620, 300}, {10, 0})});
  EXPECT_NEAR(orbit->distance, 9, 1e-4f) << "held at the largest distance";
  Frame();  // the fingers go up, 240 px apart
  // A new pinch, far narrower than the last one ended, that spreads its fingers.
  Frame({Finger(1, {490, 300}, {-5, 0}, TouchPhase::Moved), Finger(2, {510, 300}, {5, 0}, TouchPhase::Moved)});
  // Measured against the 240 px of the last pinch, a gap of 20 px would look like fingers closing
  // by 220 px and pull the camera in.
  EXPECT_NEAR(orbit->distance, 9, 1e-4f) << "spreading fingers never bring the camera closer";
  Frame();
  // The gap starts at 200 px and closes by 2 px a frame, or 0.2 m. Thirty frames ask for about 6
  // m, more than the 5 m between the two limits.
  for (int i = 0; i < 30; ++i) {
    Frame({Finger(1, {400.0f + i, 300}, {1, 0}), Finger(2, {600.0f - i, 300}, {-1, 0})});
  }
  EXPECT_NEAR(orbit->distance, 4, 1e-4f) << "fingers coming together bring it in, down to the smallest distance";
}

TEST_F(Orbit, AfterHoursOfTurningItStillTurnsEveryFrameByTheSameAngle) {
  Make(30, 0);
  orbit->spinSpeed = 100;  // 17,500° a second: two thousand frames turn it as far as six hours would
  for (int i = 0; i < 2000; ++i) Frame();
  // Kept within one turn, the yaw stays where a float is finer than 0.001°. Left to grow, it would
  // reach about 1,750,000°, where neighbouring floats lie 0.125° apart.
  ASSERT_GT(orbit->x, -180);
  ASSERT_LE(orbit->x, 180);
  for (int i = 0; i < 5; ++i) {
    const float before = orbit->x;
    Frame();
    // A frame turns it by 875°, which is two full turns and 155°, so 155 is the step expected
    // here.
    EXPECT_NEAR(std::remainder(orbit->x - before, 360.0f), std::remainder(17500 * kOrbitFrame, 360.0f), 1e-3f);
  }
}

TEST_F(Orbit, NothingMovesWithoutATargetOrACamera) {
  Make(30, 0);
  orbit->target = nullptr;
  // Taken before the first frame, so a move made while the component starts would show as well.
  const Vector3 at = eye.transform().position();
  Frame();
  Frame();
  EXPECT_EQ(eye.transform().position(), at);
}

}  // namespace
}  // namespace chicane::test
