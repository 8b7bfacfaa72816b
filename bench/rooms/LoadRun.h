#pragma once

#include "LoadTally.h"
#include "Relay.h"

namespace chicane::rooms::bench {

struct LoadResult {
  int rooms = 0;
  int clientThreads = 0;
  double seconds = 0;       // measured
  bool setUp = false;       // every client streamed and heard its room in time; else nothing was measured
  ClientTally clients;
  ServerTally server;
};

// Sets up `rooms` rooms of four clients on `relay`, lets them stream for a second of warm-up,
// then measures `seconds`. The clients are spread over one thread per room, up to the cores
// left after the server's.
[[nodiscard]] LoadResult RunLoad(Relay& relay, LoadWindow& window, int rooms, double seconds);

}  // namespace chicane::rooms::bench
