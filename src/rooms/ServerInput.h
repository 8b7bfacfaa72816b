#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "rooms/ServerOutput.h"

namespace chicane::rooms {

// What a server transport feeds to the service behind it: the room server, or the games
// service that `chicane server` hosts beside it.
class ServerInput {
 public:
  virtual ~ServerInput() = default;
  virtual void OnConnect(PeerId peer, std::string_view address, double now) = 0;
  virtual void OnReceive(PeerId peer, std::span<const std::uint8_t> bytes, double now) = 0;
  virtual void OnDisconnect(PeerId peer, std::string_view reason, double now) = 0;
  // Timed work, after each batch of events.
  virtual void Update(double now) = 0;
};

}  // namespace chicane::rooms
