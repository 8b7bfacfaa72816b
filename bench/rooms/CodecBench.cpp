// Encoding and decoding cost of one car state, and the server's relay work per state without
// any transport.

#include <benchmark/benchmark.h>

#include "CarState.h"
#include "rooms/Codec.h"
#include "rooms/RoomServer.h"

namespace chicane::rooms::bench {
namespace {

Message OneCar(float t) { return States{0, 1, {{1001, CarState(t)}}}; }

void EncodeCarState(benchmark::State& state) {
  const Message m = OneCar(1);
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    // Together with ClobberMemory this keeps the compiler from dropping the writes to the buffer
    // as unused.
    benchmark::DoNotOptimize(Encode(m, bytes));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EncodeCarState);

void DecodeCarState(benchmark::State& state) {
  std::vector<std::uint8_t> bytes;
  // Encoded once ahead of the loop, so only Decode is timed; after SkipWithError the loop body
  // does not run.
  if (!Encode(OneCar(1), bytes)) state.SkipWithError("encode failed");
  Message out;
  for (auto _ : state) benchmark::DoNotOptimize(Decode(bytes, kMaxServerMessageBytes, out));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeCarState);

// Takes the place of a transport: it adds up the bytes sent, discards them and reports empty
// queues, so the server sees no backlog.
class CountingOutput final : public ServerOutput {
 public:
  void Send(PeerId, Channel, std::span<const std::uint8_t> bytes) override { sent += bytes.size(); }
  void Drop(PeerId, DropKind) override {}
  [[nodiscard]] std::size_t QueuedBytes(PeerId) const override { return 0; }
  std::size_t sent = 0;
};

// One room of four; every client's state goes to the three others.
void ServerRelaysCarStates(benchmark::State& state) {
  CountingOutput out;
  ServerLimits limits;
  // Far above the load: one message per peer each virtual microsecond is 1e6 a second against a
  // limit of 1e12.
  limits.messagesPerSecond = 1e12;
  limits.messageBurst = 1e12;
  RoomServer server(out, limits, [](std::string_view) {});
  const auto send = [&](PeerId peer, const Message& m) {
    std::vector<std::uint8_t> bytes;
    if (Encode(m, bytes)) server.OnReceive(peer, bytes, 0);
  };
  // Peer 1 creates the room before the others ask to join it, and each says Hello first.
  for (PeerId p = 1; p <= 4; ++p) {
    server.OnConnect(p, "bench", 0);
    send(p, Hello{kProtocolVersion, "v", "P"});
    if (p == 1) send(p, CreateRoom{"R", 4, true, true, {}});
    else send(p, JoinRoom{"R", {}});
  }
  std::vector<std::vector<std::uint8_t>> packets(4);
  // The four packets carry view ids 1001, 2001, 3001 and 4001, and are encoded here to keep that
  // cost out of the timing.
  for (int i = 0; i < 4; ++i)
    if (!Encode(States{0, 1, {{(i + 1) * 1000 + 1, CarState(1)}}}, packets[i])) state.SkipWithError("encode failed");
  double now = 0;
  for (auto _ : state) {
    // The server is given its time by the caller, so a virtual clock serves and no system clock is
    // read in the loop.
    now += 1e-6;
    for (PeerId p = 1; p <= 4; ++p) server.OnReceive(p, packets[p - 1], now);
  }
  state.SetItemsProcessed(state.iterations() * 4);
  // Divided by states received, not copies sent, so one state's figure covers its copies to all
  // three others.
  state.counters["relayed_bytes_per_state"] = static_cast<double>(out.sent) / static_cast<double>(state.iterations() * 4);
}
BENCHMARK(ServerRelaysCarStates);

}  // namespace
}  // namespace chicane::rooms::bench

BENCHMARK_MAIN();
