#pragma once
// A car's state as it travels to the copies, packed into 22 bytes: whatever a copy needs to
// blend towards and to show, at the precision it needs, and nothing that the copy knows
// already (where the wheels hang from, how steering turns them).
//
//   inputs     steering 7 bits (1/63), throttle and brake 3 bits (1/7), handbrake 1 (off, on)
//   position   millimetres within kCarStateBounds: 21 bits across, 16 up, 21 along
//   rotation   the smallest three components, 9 bits each, and which one was left out
//   velocity   1/4 m/s: 9 bits across and along (±64 m/s), 7 up (±16 m/s)
//   per wheel  suspension travel as a share of its distance, 5 bits; spin, 6 bits of a turn
//   progress   the checkpoints the owner's car has passed, counted round from 63 to 0, 6 bits
//
// Values beyond a field's range go as its nearest end. Any 22 bytes unpack to a finite state.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/Math.h"
#include "platform/Value.h"

namespace chicane {

// Every track lies inside: ±1048 m across and along, ±32 m up.
inline constexpr Vector3 kCarStateBounds{1048.575f, 32.767f, 1048.575f};
inline constexpr std::size_t kCarStateBytes = 22;
inline constexpr int kCheckpointCountBits = 6;

struct CarWireState {
  float steer = 0, throttle = 0, brake = 0, handbrake = 0;
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
  Vector3 velocity;
  struct Wheel {
    float travel = 0;  // share of the suspension distance the wheel hangs below its mount, 0..1
    float spin = 0;    // degrees about the axle, 0..360
  };
  std::array<Wheel, 4> wheels{};
  // A copy's device can miss checkpoints the car passed: when it ran no frames for a while,
  // its copy closes on the owner's car in a straight line.
  std::uint8_t checkpoints = 0;  // the low kCheckpointCountBits bits of the count
};

[[nodiscard]] Bytes PackCarState(const CarWireState& state);
// Nothing unless `bytes` are kCarStateBytes long.
[[nodiscard]] std::optional<CarWireState> UnpackCarState(std::span<const std::uint8_t> bytes);

}  // namespace chicane
