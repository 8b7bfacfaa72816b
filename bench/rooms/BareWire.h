#pragma once
// What the bare relay's clients and server agree on: the channels of the service's own wire.

#include <cstddef>
#include <cstdint>

#include "rooms/Protocol.h"

namespace chicane::rooms::bench {

// A client's first packet, reliable: its room number, four bytes, least significant first.
inline constexpr std::uint8_t kBareJoinChannel = static_cast<std::uint8_t>(Channel::Reliable);
inline constexpr std::size_t kBareJoinBytes = 4;
// Car states, unreliable and sequenced.
inline constexpr std::uint8_t kBareStateChannel = static_cast<std::uint8_t>(Channel::Unreliable);
inline constexpr std::size_t kBareChannels = 2;

}  // namespace chicane::rooms::bench
