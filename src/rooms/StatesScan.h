#pragma once
// Reads a client's States message where it lies, for the relay: the server forwards state
// streams without decoding their values, but must still refuse exactly what Decode refuses and
// know which views the states are of. Nothing is allocated.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rooms/Protocol.h"

namespace chicane::rooms {

struct StatesScan {
  std::size_t senderBegin = 0;  // the sender field's bytes, which the relay rewrites
  std::size_t senderEnd = 0;
  std::size_t viewCount = 0;
  std::array<std::int32_t, kMaxStatesPerMessage> viewIds{};

  [[nodiscard]] std::span<const std::int32_t> Views() const { return {viewIds.data(), viewCount}; }
};

// True when `bytes` is a States message that Decode, with the same `maxBytes`, would accept.
[[nodiscard]] bool ScanStates(std::span<const std::uint8_t> bytes, std::size_t maxBytes, StatesScan& out);

}  // namespace chicane::rooms
