#pragma once

#include <cstdint>

namespace chicane::rooms {

// The data word of an ENet disconnect, so that each end can tell why the other went.
enum class EnetDisconnectCode : std::uint32_t {
  TimedOut = 0,  // ENet's own word when a peer stops answering
  Goodbye = 1,   // the other end closed the connection
  Dropped = 2,   // the server dropped the client for what it sent
  Full = 3,      // the server holds as many connections as it takes
};

}  // namespace chicane::rooms
