#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace chicane::rooms {

// Something that happened on a client's connection.
struct TransportEvent {
  enum class Kind : std::uint8_t {
    Connected = 0,     // the connection is up; messages may be sent
    Received = 1,      // `bytes` holds one message
    Disconnected = 2,  // the connection is gone, `reason` says why; nothing follows
  };
  Kind kind = Kind::Received;
  std::vector<std::uint8_t> bytes;
  std::string reason;
};

}  // namespace chicane::rooms
