#pragma once

#include <cstddef>

namespace chicane::rooms {

// What one server accepts beyond the per-message limits of the protocol.
struct ServerLimits {
  std::size_t maxRooms = 1000;
  // Token bucket per client: a sustained rate and the burst it may save up. A car at 20
  // states per second with its calls and pings stays far below.
  double messagesPerSecond = 200;
  double messageBurst = 400;
  std::size_t maxPropertiesPerPlayer = 64;
  std::size_t maxCachedCreationsPerRoom = 4096;
};

}  // namespace chicane::rooms
