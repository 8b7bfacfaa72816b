#pragma once

#include <cstdint>
#include <span>

#include "rooms/Protocol.h"

namespace chicane::rooms {

// A transport's handle for one connection, unique for the life of the transport.
using PeerId = std::uint64_t;
// Never a connection: transports count their peers from 1.
inline constexpr PeerId kNoPeer = ~PeerId{0};

// What the room server needs of the transport under it.
class ServerOutput {
 public:
  virtual ~ServerOutput() = default;
  virtual void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) = 0;
  // Ends the connection after what was sent to it; the server has forgotten the peer already.
  virtual void Drop(PeerId peer) = 0;
};

}  // namespace chicane::rooms
