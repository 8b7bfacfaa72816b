#pragma once

#include <string>

#include "LoadTally.h"
#include "Relay.h"

namespace chicane::rooms::bench {

// Where the run's threads go. The server thread has a core of its own when one is given, and
// the client threads share the others the process may use; otherwise the system places both.
struct Placement {
  int serverCore = -1;
  // The server thread's nice value. On a machine that others share, a server thread of
  // ordinary weight gets a fraction of its core; below 0 it gets the core while it has work.
  int serverNice = 0;
};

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
[[nodiscard]] LoadResult RunLoad(Relay& relay, LoadWindow& window, int rooms, double seconds, Placement placement);

// Empty when `placement` can be kept: its core is one this process may run on, with another
// left for the clients, and its nice value one this user may set.
[[nodiscard]] std::string CheckPlacement(const Placement& placement);

}  // namespace chicane::rooms::bench
