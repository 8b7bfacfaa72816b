#pragma once
// A relay under load: a server side on a thread of its own and rooms of four clients, driven
// by client threads. The service's own relay and the bare ENet one both take this shape, so
// that one harness runs them alike.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include "LoadTally.h"

namespace chicane::rooms::bench {

inline constexpr int kClientsPerRoom = 4;

struct LoadSettings {
  std::uint16_t port = 0;
  double rate = 20;  // car states per second per client
  // Seconds between a relay's sends of the states it holds; 0 forwards each at once.
  double tick = 0;
};

// Car states per second per client until every client of the run is set up. Enough for a
// bare client to hear its room; at the full rate the first rooms' streams would load the
// server before the last rooms have joined, and under a full load the kernel drops their
// set-up messages with the states, ENet's retransmits back off, and some clients time out
// or outlast the patience of set-up, before anything is measured.
inline constexpr double kSetUpRate = 1;

// Seconds after set-up at which a client's first state is due. Devices stream at phases of
// their own, and a relay sees the states of one room at once only when they are sent at once:
// both relays' clients take the same phases, spread over one send interval.
[[nodiscard]] inline double SendPhase(int room, int client, double rate) {
  const double spread = static_cast<double>(room * kClientsPerRoom + client) * 0.6180339887498949;
  return (spread - std::floor(spread)) / rate;
}

// The clients of some rooms, all made and driven on one thread.
class CarGroup {
 public:
  virtual ~CarGroup() = default;
  // Services every client once, sends the states that are due and moves set-up on. True once
  // every client streams and hears the others of its room.
  virtual bool Pump(ClientTally& tally) = 0;
};

class Relay {
 public:
  virtual ~Relay() = default;
  [[nodiscard]] virtual std::string_view Name() const = 0;
  // One turn of the server side, on the server thread: waits up to a millisecond for traffic
  // and handles what came. `now` is the run's clock.
  virtual void Service(double now) = 0;
  // The server host's totals, on the server thread.
  [[nodiscard]] virtual UdpTraffic Traffic() const = 0;
  // CPU seconds the server side has used so far, read on the server thread: by default that
  // thread's own.
  [[nodiscard]] virtual double CpuSeconds() const { return ThreadCpuSeconds(); }
  // What the server has refused so far, on the server thread.
  [[nodiscard]] virtual std::uint64_t Faults() const = 0;
  // The clients of rooms firstRoom .. firstRoom + rooms - 1.
  [[nodiscard]] virtual std::unique_ptr<CarGroup> Clients(int firstRoom, int rooms) = 0;
};

}  // namespace chicane::rooms::bench
