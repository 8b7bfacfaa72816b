#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rooms/Protocol.h"

namespace chicane::rooms {

// A transport's handle for one connection, unique for the life of the transport.
using PeerId = std::uint64_t;
// Never a connection: transports count their peers from 1.
inline constexpr PeerId kNoPeer = ~PeerId{0};

// What becomes of the messages still queued for a client that the server drops.
enum class DropKind : std::uint8_t {
  AfterQueued = 0,  // they go out first, a final answer included
  Discard = 1,      // they are thrown away: the client is not taking them
};

// What the room server needs of the transport under it.
class ServerOutput {
 public:
  virtual ~ServerOutput() = default;
  virtual void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) = 0;
  // The same bytes to several peers, as Send to each in turn would; a transport may share one
  // packet between them.
  virtual void SendToEach(std::span<const PeerId> peers, Channel channel, std::span<const std::uint8_t> bytes) {
    for (PeerId peer : peers) Send(peer, channel, bytes);
  }
  // Ends the connection; the server has forgotten the peer already.
  virtual void Drop(PeerId peer, DropKind kind) = 0;
  // Bytes sent to the peer that the transport still holds: not yet on their way, or reliable
  // and not yet acknowledged.
  [[nodiscard]] virtual std::size_t QueuedBytes(PeerId peer) const = 0;
};

}  // namespace chicane::rooms
