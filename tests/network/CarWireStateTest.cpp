// The packed car state: what each field keeps, what happens beyond a field's range, and that
// any bytes at all, as a hostile peer may send, unpack to a state a copy can blend towards.

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "network/CarWireState.h"

namespace chicane {
namespace {

// The two states are the same where packing only rounds, and differ where it clamps, wraps or
// replaces a value.
struct Case {
  const char* name;
  CarWireState sent;
  CarWireState heard;  // what a copy should hear, within the field's half step
};

// Takes the state by value and gives all four wheels the same travel and spin, so a case can leave
// its wheels as {} and have them filled here.
[[nodiscard]] CarWireState WithWheels(CarWireState s, float travel, float spin) {
  for (auto& w : s.wheels) w = {travel, spin};
  return s;
}

// Each tolerance is half of the field's step plus a little for float error: steering has 63 steps
// per unit, so it may be off by 0.5/63, about 0.008. The handbrake is a single bit, hence the
// half.
void ExpectHeard(const CarWireState& got, const CarWireState& want) {
  constexpr float e = 1e-5f;
  EXPECT_NEAR(got.steer, want.steer, 0.5f / 63 + e);
  EXPECT_NEAR(got.throttle, want.throttle, 0.5f / 7 + e);
  EXPECT_NEAR(got.brake, want.brake, 0.5f / 7 + e);
  EXPECT_NEAR(got.handbrake, want.handbrake, 0.5f + e);
  // Each axis may be off by half a step of 0.001, so the distance may reach that times the square
  // root of 3. The larger allowance covers float rounding at coordinates around a thousand.
  EXPECT_LT(Distance(got.position, want.position), 0.5e-3f * std::sqrt(3.0f) + 1e-4f);
  EXPECT_LT(Angle(got.rotation, want.rotation), 0.35f);
  EXPECT_LT(Distance(got.velocity, want.velocity), 0.125f * std::sqrt(3.0f) + e);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(got.wheels[i].travel, want.wheels[i].travel, 0.5f / 31 + e);
    // The gap is taken around the circle: a spin of 359 heard as 0 is 1 degree off, not 359.
    const float spinGap = std::remainder(got.wheels[i].spin - want.wheels[i].spin, 360.0f);
    // A turn has 64 steps of 5.625 degrees, so half a step is 360/128, about 2.81.
    EXPECT_LE(std::abs(spinGap), 360.0f / 128 + 1e-3f);
  }
  EXPECT_EQ(got.checkpoints, want.checkpoints);
}

TEST(CarWireState, KeepsEachFieldToItsStepAndHoldsWhatIsBeyondAtTheEnds) {
  const Quaternion odd = Quaternion::Euler(170, -100, 35);
  // A finite value beyond its range is held at the nearest end, as 1e9 is at 63.75, but an
  // infinite or NaN one becomes 0 and leaves its neighbours alone. Spin wraps instead: -725 plus
  // three turns is 355.
  const std::vector<Case> cases{
      {"at rest", {}, {}},
      {"racing",
       WithWheels({0.37f, 0.8f, 0.1f, 0, {312.3456f, 0.61f, -97.0001f}, odd, {31.3f, -0.7f, -12.9f}, {}, 41}, 0.43f, 123.4f),
       WithWheels({0.37f, 0.8f, 0.1f, 0, {312.3456f, 0.61f, -97.0001f}, odd, {31.3f, -0.7f, -12.9f}, {}, 41}, 0.43f, 123.4f)},
      {"q and -q are one rotation",
       {0, 0, 0, 0, {}, {-odd.x, -odd.y, -odd.z, -odd.w}, {}, {}}, {0, 0, 0, 0, {}, odd, {}, {}}},
      {"spin of a negative or many turns", WithWheels({}, 1, -725), WithWheels({}, 1, 355)},
      {"beyond every range",
       WithWheels({-3, 2, -1, 9, {5000, -100, -5000}, odd, {-200, 90, 1e9f}, {}, 255}, 7, 0),
       WithWheels({-1, 1, 0, 1, {1048.575f, -32.767f, -1048.575f}, odd, {-63.75f, 15.75f, 63.75f}, {}, 63}, 1, 0)},
      {"not numbers",
       {NAN, NAN, INFINITY, -INFINITY, {NAN, 1, 2}, Quaternion::Identity(), {INFINITY, 0, 0}, {}},
       {0, 0, 0, 0, {0, 1, 2}, Quaternion::Identity(), {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes packed = PackCarState(c.sent);
    ASSERT_EQ(packed.size(), kCarStateBytes);
    const auto heard = UnpackCarState(packed);
    ASSERT_TRUE(heard);
    ExpectHeard(*heard, c.heard);
  }
}

// The span of bits in which a state's bytes differ from those of one at rest, as (first bit,
// count); nothing when none differ.
[[nodiscard]] std::optional<std::pair<std::size_t, std::size_t>> ChangedBits(const CarWireState& s) {
  const Bytes rest = PackCarState({});
  const Bytes packed = PackCarState(s);
  std::optional<std::size_t> first;
  std::size_t last = 0;
  for (std::size_t bit = 0; bit < 8 * kCarStateBytes; ++bit) {
    // Bit 0 is the lowest bit of the first byte, so bit 9 is the second lowest of the second byte.
    if (((rest[bit / 8] ^ packed[bit / 8]) >> (bit % 8) & 1u) == 0) continue;
    if (!first) first = bit;
    last = bit;
  }
  if (!first) return std::nullopt;
  // Equal bits between the first and last difference are counted too, so the span is a field's
  // full width only if both its end bits changed.
  return std::pair{*first, last - *first + 1};
}

// Peers of other builds read the same bytes: each field lies where the header's order puts
// it, lowest bit first, across byte boundaries as they fall.
TEST(CarWireState, PutsEachFieldInItsOwnBitsInTheWrittenOrder) {
  struct Field {
    const char* name;
    // Differs from one at rest in this field alone, by a value whose code differs from the
    // rest's in the field's lowest and highest bits.
    CarWireState state;
    std::size_t first, count;
  };
  const float half = std::sqrt(0.5f);
  const auto wheel = [](std::size_t i, float travel, float spin) {
    CarWireState s;
    s.wheels[i] = {travel, spin};
    return s;
  };
  CarWireState checkpoints;
  checkpoints.checkpoints = 63;
  // Each field starts where the one before ends, and a wheel takes 5 + 6 bits, so the third wheel
  // starts at 126 + 2 * 11 = 148. Signed fields are sent at their negative end, because a positive
  // value would leave the highest bit as it is at rest.
  const std::vector<Field> fields{
      {"steering", {-1, 0, 0, 0, {}, Quaternion::Identity(), {}, {}}, 0, 7},
      {"throttle", {0, 1, 0, 0, {}, Quaternion::Identity(), {}, {}}, 7, 3},
      {"brake", {0, 0, 1, 0, {}, Quaternion::Identity(), {}, {}}, 10, 3},
      {"handbrake", {0, 0, 0, 1, {}, Quaternion::Identity(), {}, {}}, 13, 1},
      {"position across", {0, 0, 0, 0, {-1048.575f, 0, 0}, Quaternion::Identity(), {}, {}}, 14, 21},
      {"position up", {0, 0, 0, 0, {0, -32.767f, 0}, Quaternion::Identity(), {}, {}}, 35, 16},
      {"position along", {0, 0, 0, 0, {0, 0, -1048.575f}, Quaternion::Identity(), {}, {}}, 51, 21},
      {"rotation", {0, 0, 0, 0, {}, Quaternion{half, 0, 0, -half}, {}, {}}, 72, 29},
      {"velocity across", {0, 0, 0, 0, {}, Quaternion::Identity(), {-63.75f, 0, 0}, {}}, 101, 9},
      {"velocity up", {0, 0, 0, 0, {}, Quaternion::Identity(), {0, -15.75f, 0}, {}}, 110, 7},
      {"velocity along", {0, 0, 0, 0, {}, Quaternion::Identity(), {0, 0, -63.75f}, {}}, 117, 9},
      {"first wheel's travel", wheel(0, 1, 0), 126, 5},
      {"third wheel's travel", wheel(2, 1, 0), 148, 5},
      {"last wheel's spin", wheel(3, 0, 354.375f), 164, 6},
      {"checkpoints", checkpoints, 170, 6},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    const auto changed = ChangedBits(f.state);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->first, f.first);
    EXPECT_EQ(changed->second, f.count);
    // The right bits alone don't show the right value, so the state must also survive the round
    // trip.
    const auto heard = UnpackCarState(PackCarState(f.state));
    ASSERT_TRUE(heard);
    ExpectHeard(*heard, f.state);
  }
}

TEST(CarWireState, AnyBytesOfTheRightLengthUnpackToAFiniteStateAndOthersToNothing) {
  std::vector<Bytes> inputs{Bytes(kCarStateBytes, 0), Bytes(kCarStateBytes, 0xff), Bytes(kCarStateBytes, 0x55)};
  // A fixed start gives the same 200 inputs on each run, so a failure can be repeated.
  std::uint32_t x = 12345;
  for (int n = 0; n < 200; ++n) {
    Bytes b(kCarStateBytes);
    for (auto& byte : b) {
      x = x * 1664525u + 1013904223u;
      // The top byte is used because the low bits of such a generator repeat quickly; the lowest
      // just alternates.
      byte = static_cast<std::uint8_t>(x >> 24);
    }
    inputs.push_back(b);
  }
  for (const Bytes& b : inputs) {
    const auto s = UnpackCarState(b);
    ASSERT_TRUE(s);
    for (float v : {s->steer, s->throttle, s->brake, s->handbrake, s->position.x, s->position.y, s->position.z,
                    s->velocity.x, s->velocity.y, s->velocity.z})
      ASSERT_TRUE(std::isfinite(v));
    const Quaternion& q = s->rotation;
    // Blending needs a rotation of unit length, whatever the bits say.
    ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
    for (const auto& w : s->wheels) {
      ASSERT_GE(w.travel, 0);
      ASSERT_LE(w.travel, 1);
      ASSERT_GE(w.spin, 0);
      // Spin stays below 360, which would be a second way to write 0, while travel may reach both
      // of its ends.
      ASSERT_LT(w.spin, 360);
    }
  }
  // Length is the one ground for refusal tested here: a byte short, a byte long and empty.
  EXPECT_FALSE(UnpackCarState(Bytes(kCarStateBytes - 1, 0)));
  EXPECT_FALSE(UnpackCarState(Bytes(kCarStateBytes + 1, 0)));
  EXPECT_FALSE(UnpackCarState({}));
}

}  // namespace
}  // namespace chicane
