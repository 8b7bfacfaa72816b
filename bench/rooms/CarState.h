#pragma once
// The car state stream as the race writes it: one value, the car's state packed into
// kCarStateBytes (see network/CarWireState.h). The relay never looks inside, so any bytes of
// that length load it alike.

#include <cstring>
#include <limits>

#include "network/CarWireState.h"
#include "platform/Value.h"

namespace chicane::rooms::bench {

inline constexpr std::size_t kStampBytes = sizeof(double);
static_assert(kCarStateBytes >= kStampBytes);

[[nodiscard]] inline Values CarState(float t) {
  Bytes packed(kCarStateBytes);
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<std::uint8_t>(static_cast<int>(t) + 37 * i);
  return {packed};
}

// A car state whose last eight bytes carry the time it was sent, seconds on the sender's
// clock, so that a receiver on the same clock can tell how long it travelled. They are the
// last eight of the whole message too.
[[nodiscard]] inline Values StampedCarState(double sentAt) {
  Values v = CarState(static_cast<float>(sentAt));
  Bytes& packed = std::get<Bytes>(v[0]);
  std::memcpy(packed.data() + packed.size() - kStampBytes, &sentAt, kStampBytes);
  return v;
}

// The send time of a state StampedCarState made, or NaN for anything else.
[[nodiscard]] inline double StampOf(const Values& values) {
  const Bytes* packed = values.empty() ? nullptr : std::get_if<Bytes>(&values[0]);
  double sentAt = std::numeric_limits<double>::quiet_NaN();
  if (packed != nullptr && packed->size() == kCarStateBytes)
    std::memcpy(&sentAt, packed->data() + packed->size() - kStampBytes, kStampBytes);
  return sentAt;
}

}  // namespace chicane::rooms::bench
