#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rooms/Protocol.h"
#include "rooms/TransportEvent.h"

namespace chicane::rooms {

// A client's side of one connection at a time to a room server.
class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  // Starts a new connection; Connected or Disconnected follows from Poll.
  virtual void Open(double now) = 0;
  // Ends the connection at once, with a goodbye where the transport has one.
  virtual void Close() = 0;
  virtual void Send(Channel channel, std::span<const std::uint8_t> bytes) = 0;
  // Appends what happened since the last poll. `now` is the caller's clock, seconds.
  virtual void Poll(double now, std::vector<TransportEvent>& events) = 0;
};

}  // namespace chicane::rooms
