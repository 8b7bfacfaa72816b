#include "network/CarWireState.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace chicane {

namespace {

constexpr float kMillimetre = 0.001f;
constexpr float kVelocityStep = 0.25f;
constexpr int kRotationBits = 9;
constexpr float kRotationRange = std::numbers::sqrt2_v<float> / 2;  // the largest a smallest three can be

// Fields go lowest bit first, each byte filled from its lowest bit. Bits pass through a
// 64-bit register a field at a time and leave or enter it a byte at a time, not one by one:
// packing and unpacking run for every car at the send rate on every device. No field is
// wider than 32 bits, so the register never holds more than 39.
class BitWriter {
 public:
  void Put(std::uint32_t value, int bits) {
    held_ |= (static_cast<std::uint64_t>(value) & ((std::uint64_t{1} << bits) - 1)) << count_;
    for (count_ += bits; count_ >= 8; count_ -= 8, held_ >>= 8) {
      assert(at_ < bytes_.size() && "the fields overrun the packed state");
      bytes_[at_++] = static_cast<std::uint8_t>(held_);
    }
  }
  [[nodiscard]] Bytes Take() const {
    assert(at_ == bytes_.size() && count_ == 0 && "the fields fill the packed state exactly");
    return {bytes_.begin(), bytes_.end()};
  }

 private:
  std::array<std::uint8_t, kCarStateBytes> bytes_{};
  std::size_t at_ = 0;
  std::uint64_t held_ = 0;
  int count_ = 0;
};

class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Reads on as zeros past the end; UnpackCarState reads exactly the bytes it was given.
  [[nodiscard]] std::uint32_t Get(int bits) {
    for (; count_ < bits; count_ += 8)
      held_ |= static_cast<std::uint64_t>(at_ < bytes_.size() ? bytes_[at_++] : 0) << count_;
    const auto value = static_cast<std::uint32_t>(held_ & ((std::uint64_t{1} << bits) - 1));
    held_ >>= bits;
    count_ -= bits;
    return value;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  std::uint64_t held_ = 0;
  int count_ = 0;
};

// A value in steps of `step` around zero, `bits` wide: the codes 1 .. 2^bits - 1 stand for
// -(2^(bits-1) - 1) .. 2^(bits-1) - 1 steps, so that zero is exact and both ends are alike.
[[nodiscard]] std::uint32_t Signed(float value, float step, int bits) {
  const float most = static_cast<float>((1 << (bits - 1)) - 1);
  const float steps = std::isfinite(value) ? std::clamp(std::round(value / step), -most, most) : 0.0f;
  return static_cast<std::uint32_t>(steps + most + 1);
}
[[nodiscard]] float FromSigned(std::uint32_t code, float step, int bits) {
  const auto most = static_cast<std::int32_t>((1 << (bits - 1)) - 1);
  // Code 0 is never written; it reads as the lowest end.
  return static_cast<float>(std::max(static_cast<std::int32_t>(code) - most - 1, -most)) * step;
}

// A share 0..1 in 2^bits - 1 steps.
[[nodiscard]] std::uint32_t Share(float value, int bits) {
  const float most = static_cast<float>((1 << bits) - 1);
  return static_cast<std::uint32_t>(std::isfinite(value) ? std::clamp(std::round(value * most), 0.0f, most) : 0.0f);
}
[[nodiscard]] float FromShare(std::uint32_t code, int bits) {
  return static_cast<float>(code) / static_cast<float>((1 << bits) - 1);
}

void PutRotation(BitWriter& w, Quaternion q) {
  q = q.Normalized();
  std::array<float, 4> c{q.x, q.y, q.z, q.w};
  std::size_t largest = 0;
  for (std::size_t i = 1; i < 4; ++i)
    if (std::abs(c[i]) > std::abs(c[largest])) largest = i;
  // q and -q are one rotation: the left-out component is made positive.
  const float sign = c[largest] < 0 ? -1.0f : 1.0f;
  w.Put(static_cast<std::uint32_t>(largest), 2);
  const float step = kRotationRange / static_cast<float>((1 << (kRotationBits - 1)) - 1);
  for (std::size_t i = 0; i < 4; ++i)
    if (i != largest) w.Put(Signed(sign * c[i], step, kRotationBits), kRotationBits);
}

[[nodiscard]] Quaternion GetRotation(BitReader& r) {
  const std::size_t largest = r.Get(2);
  const float step = kRotationRange / static_cast<float>((1 << (kRotationBits - 1)) - 1);
  std::array<float, 4> c{};
  float sum = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i == largest) continue;
    c[i] = FromSigned(r.Get(kRotationBits), step, kRotationBits);
    sum += c[i] * c[i];
  }
  c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  return Quaternion{c[0], c[1], c[2], c[3]}.Normalized();
}

}  // namespace

Bytes PackCarState(const CarWireState& s) {
  BitWriter w;
  w.Put(Signed(s.steer, 1.0f / 63, 7), 7);
  w.Put(Share(s.throttle, 3), 3);
  w.Put(Share(s.brake, 3), 3);
  w.Put(Share(s.handbrake, 1), 1);
  w.Put(Signed(s.position.x, kMillimetre, 21), 21);
  w.Put(Signed(s.position.y, kMillimetre, 16), 16);
  w.Put(Signed(s.position.z, kMillimetre, 21), 21);
  PutRotation(w, s.rotation);
  w.Put(Signed(s.velocity.x, kVelocityStep, 9), 9);
  w.Put(Signed(s.velocity.y, kVelocityStep, 7), 7);
  w.Put(Signed(s.velocity.z, kVelocityStep, 9), 9);
  for (const CarWireState::Wheel& wheel : s.wheels) {
    w.Put(Share(wheel.travel, 5), 5);
    const float turns = std::isfinite(wheel.spin) ? wheel.spin / 360.0f : 0.0f;
    w.Put(static_cast<std::uint32_t>(std::lround((turns - std::floor(turns)) * 64)) % 64, 6);
  }
  w.Put(s.checkpoints & ((1u << kCheckpointCountBits) - 1), kCheckpointCountBits);
  return w.Take();
}

std::optional<CarWireState> UnpackCarState(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kCarStateBytes) return std::nullopt;
  BitReader r(bytes);
  CarWireState s;
  s.steer = FromSigned(r.Get(7), 1.0f / 63, 7);
  s.throttle = FromShare(r.Get(3), 3);
  s.brake = FromShare(r.Get(3), 3);
  s.handbrake = FromShare(r.Get(1), 1);
  s.position.x = FromSigned(r.Get(21), kMillimetre, 21);
  s.position.y = FromSigned(r.Get(16), kMillimetre, 16);
  s.position.z = FromSigned(r.Get(21), kMillimetre, 21);
  s.rotation = GetRotation(r);
  s.velocity.x = FromSigned(r.Get(9), kVelocityStep, 9);
  s.velocity.y = FromSigned(r.Get(7), kVelocityStep, 7);
  s.velocity.z = FromSigned(r.Get(9), kVelocityStep, 9);
  for (CarWireState::Wheel& wheel : s.wheels) {
    wheel.travel = FromShare(r.Get(5), 5);
    wheel.spin = static_cast<float>(r.Get(6)) * (360.0f / 64);
  }
  s.checkpoints = static_cast<std::uint8_t>(r.Get(kCheckpointCountBits));
  return s;
}

}  // namespace chicane
