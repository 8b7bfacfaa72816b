// rooms_load: relay throughput, latency and CPU for N rooms of four clients streaming car
// states over 127.0.0.1, through the room service and through a bare ENet relay of the same
// packets, one after the other for each N.
//
//   build-rooms/bench/rooms/rooms_load --rooms 1 4 16 32 --seconds 10
//
// Everything runs in this one process, on UDP ports --port and --port + 1 of 127.0.0.1, and
// stops by itself after the runs. See README for what the columns mean.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BareRelay.h"
#include "ExternalRelay.h"
#include "CarState.h"
#include "LoadRun.h"
#include "RoomRelay.h"
#include "rooms/Codec.h"
#include "rooms/ServerLimits.h"

namespace chicane::rooms::bench {
namespace {

// Past an ENet host's 4095 peers both relays take more sockets; this many clients are about
// what the client threads of one machine can drive.
constexpr int kMostRooms = 2048;

// One run's results in the table's units, worked out once so that PrintRow and PrintRatios show
// the same numbers.
struct Figures {
  double deliveredPerSecond = 0;
  double meanMs = 0;
  double p99Ms = 0;
  double clientCpuMsPerSecond = 0;  // per client
  double serverCpuPercent = 0;
  double serverUsPerDelivery = 0;  // the server's CPU for one state handed to one receiver
};

// Takes the result by non-const reference because finding the percentile reorders its latencies in
// place, which spares a copy of a long list.
[[nodiscard]] Figures FiguresOf(LoadResult& r) {
  Figures f;
  const double clients = r.rooms * kClientsPerRoom;
  f.deliveredPerSecond = static_cast<double>(r.clients.delivered) / r.seconds;
  // Client CPU is spread over clients and seconds: 12.8 CPU seconds for 128 clients over 10 s come
  // to 10 ms per second each.
  f.clientCpuMsPerSecond = 1000 * r.clients.cpuSeconds / clients / r.seconds;
  // 100 stands for one core kept busy through the whole window.
  f.serverCpuPercent = 100 * r.server.cpuSeconds / r.seconds;
  // Without deliveries the cost stays 0 instead of dividing by zero. Half a CPU second over 100000
  // deliveries is 5 microseconds each.
  if (r.clients.delivered > 0)
    f.serverUsPerDelivery = 1e6 * r.server.cpuSeconds / static_cast<double>(r.clients.delivered);
  std::vector<float>& l = r.clients.latencies;
  if (!l.empty()) {
    // Summed in double, since a float total would round off small latencies once it has grown
    // large.
    double sum = 0;
    for (float x : l) sum += x;
    f.meanMs = 1000 * sum / static_cast<double>(l.size());
    // The index is rounded down and stays in range for any non-empty list: 1000 latencies give 999
    // * 0.99 = 989, a single one gives 0. nth_element then puts only that rank in its sorted
    // place, which is cheaper than a full sort.
    const auto p99 = l.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(l.size() - 1) * 0.99);
    std::nth_element(l.begin(), p99, l.end());
    f.p99Ms = 1000 * *p99;
  }
  return f;
}

// Serves bytes and datagrams alike; with no states to divide by the answer is 0.
[[nodiscard]] double PerState(std::uint64_t bytes, std::uint64_t states) {
  return states == 0 ? 0 : static_cast<double>(bytes) / static_cast<double>(states);
}

// The widths have to stay in step with PrintRow, where a column with a percent sign has a number
// one character narrower.
void PrintHeader() {
  std::printf("%5s %7s %5s %7s %8s %11s %10s %8s %8s %12s %11s %10s %9s %9s %8s %10s %6s %11s %10s\n", "rooms", "clients", "relay",
              "threads", "sent/s", "delivered/s", "delivered%", "mean_ms", "p99_ms", "cpu_ms/s/cli", "server_cpu%",
              "server_us", "in_B/st", "out_B/st", "in_dg/st", "out_dg/dlv", "faults", "kern_in_err", "rcvbuf_err");
}

void PrintRow(std::string_view relay, LoadResult& r, const Figures& f) {
  // Each state should reach the three others of its room, so 1000 sent make 3000 expected. Sending
  // and delivery are each counted by their own time, so states in flight at the window's edges can
  // move the share a little to either side of 100%.
  const double expected = static_cast<double>(r.clients.sent) * (kClientsPerRoom - 1);
  // The incoming columns are divided by states sent and the outgoing ones by states delivered,
  // because one state that comes in goes out up to three times. The relay's name is printed by
  // length, as a string_view need not end in a null.
  std::printf("%5d %7d %5.*s %7d %8.0f %11.0f %9.1f%% %8.3f %8.3f %12.3f %10.1f%% %10.2f %9.1f %9.1f %8.2f %10.2f %6llu %11llu %10llu\n", r.rooms,
              r.rooms * kClientsPerRoom, static_cast<int>(relay.size()), relay.data(), r.clientThreads,
              static_cast<double>(r.clients.sent) / r.seconds, f.deliveredPerSecond,
              expected > 0 ? 100 * static_cast<double>(r.clients.delivered) / expected : 0.0, f.meanMs, f.p99Ms,
              f.clientCpuMsPerSecond, f.serverCpuPercent, f.serverUsPerDelivery,
              PerState(r.server.traffic.receivedBytes, r.clients.sent),
              PerState(r.server.traffic.sentBytes, r.clients.delivered),
              PerState(r.server.traffic.receivedDatagrams, r.clients.sent),
              PerState(r.server.traffic.sentDatagrams, r.clients.delivered),
              static_cast<unsigned long long>(r.server.faults),
              static_cast<unsigned long long>(r.server.kernel.inErrors),
              static_cast<unsigned long long>(r.server.kernel.rcvbufErrors));
}

// 0 stands for no comparison, when the bare relay's figure is 0.
[[nodiscard]] double Ratio(double a, double b) { return b == 0 ? 0 : a / b; }

// The bare relay is the divisor throughout: 2.00 for server CPU per delivery means the room
// service spends twice as much. Above 1 is better for delivered/s and worse for the others.
void PrintRatios(const Figures& rooms, const Figures& bare) {
  std::printf("%5s rooms/enet: delivered/s %.3f, mean latency %.2f, p99 latency %.2f, client CPU %.2f, "
              "server CPU per delivery %.2f\n",
              "", Ratio(rooms.deliveredPerSecond, bare.deliveredPerSecond), Ratio(rooms.meanMs, bare.meanMs),
              Ratio(rooms.p99Ms, bare.p99Ms), Ratio(rooms.clientCpuMsPerSecond, bare.clientCpuMsPerSecond),
              Ratio(rooms.serverUsPerDelivery, bare.serverUsPerDelivery));
}

// Sizes a sample message with the codec itself, so the printed header, the message less its packed
// state, follows a change in the encoding.
void PrintCarStateBytes() {
  // A sequence number of two bytes, as it is from the 128th state on.
  const std::size_t message = EncodedSize(States{1, 1000, {{1001, StampedCarState(1)}}});
  std::printf("car state: one message of %zu bytes = %zu packed state bytes + %zu header (type, sender, sequence, "
              "state count, view id, value count, value tag, byte count); the server relays the same bytes\n",
              message, kCarStateBytes, message - kCarStateBytes);
  std::printf("ENet adds about 10 bytes to a datagram carrying one unreliable packet (2 header + 8 command), "
              "UDP and IPv4 28 more; in_B/st and out_B/st are measured at the server: UDP payload per state "
              "with ENet headers, acknowledgements and pings\n\n");
}

// A run whose clients do not all set up is tried again on a new relay, this many times in all:
// on a machine that others share, one stall at the wrong moment can cost a client its
// connection.
constexpr int kSetUpAttempts = 3;

// `listen` makes the relay on the run's window, or null with the error set.
template <typename Listen>
[[nodiscard]] bool Run(int rooms, double seconds, Placement placement, Listen listen, LoadResult& result) {
  for (int attempt = 1; attempt <= kSetUpAttempts; ++attempt) {
    // Each attempt needs its own window, whose clock starts anew. It is declared before the relay,
    // which keeps a reference to it, and so outlives it.
    LoadWindow window;
    std::string error;
    // Destroyed at the end of each attempt, so the port is given up before the next attempt binds
    // it.
    const std::unique_ptr<Relay> relay = listen(window, error);
    // A relay that cannot be made ends the run at once; only a failed set-up is tried again.
    if (!relay) {
      std::fprintf(stderr, "rooms_load: %s\n", error.c_str());
      return false;
    }
    result = RunLoad(*relay, window, rooms, seconds, placement);
    if (result.setUp) return true;
    // For the room clients each stage includes the next, so the first drop shows where they stuck:
    // 64 connected but 60 in their room means four never got in.
    const SetUpProgress& p = result.clients.setUp;
    std::fprintf(stderr,
                 "rooms_load: %d rooms over %s were not set up (attempt %d of %d): of %d clients, %d connected, %d in "
                 "their room, %d streaming, %d heard their whole room, %d lost their connection\n",
                 rooms, std::string(relay->Name()).c_str(), attempt, kSetUpAttempts, rooms * kClientsPerRoom,
                 p.connected, p.inRoom, p.streaming, p.ready, p.lost);
  }
  return false;
}

int Main(int argc, char** argv) {
  CLI::App app{"Relay load over 127.0.0.1: rooms of four clients streaming car states through the room server "
               "and through a bare ENet relay of the same packets"};
  std::vector<int> rooms{1, 4, 16, 32};
  double seconds = 10;
  double rate = 20;
  int port = 40500;
  std::string only;
  app.add_option("--rooms", rooms, "Room counts, one pair of runs for each")
      ->check(CLI::Range(1, kMostRooms))
      ->capture_default_str();
  app.add_option("--seconds", seconds, "Measured seconds per run")
      ->check(CLI::Range(1.0, 120.0))
      ->capture_default_str();
  app.add_option("--rate", rate, "Car states per second per client")
      ->check(CLI::Range(1.0, 60.0))
      ->capture_default_str();
  // The option is in milliseconds and LoadSettings in seconds, hence the factor here and the
  // division where the relays are made.
  double tickMs = 1000 * kNetworkStateTick;
  app.add_option("--tick-ms", tickMs,
                 "Both relays hold states to the end of each tick of this many ms; 0 forwards each at once "
                 "(a chicane server keeps its own --state-tick-ms)")
      ->check(CLI::Range(0.0, 1000.0))
      ->capture_default_str();
  // The range stops one short of the highest port, because the bare relay takes port + 1.
  app.add_option("--port", port, "UDP port of the room server; the bare relay takes the next")
      ->check(CLI::Range(1024, 65534))
      ->capture_default_str();
  // 0 means not given, for the port and the pid alike; the checks below refuse a 0 from the user.
  int serverPort = 0;
  int serverPid = 0;
  app.add_option("--server-port", serverPort,
                 "Run the room side against a chicane server already listening on this port of 127.0.0.1 "
                 "(start it with --bind 127.0.0.1 --max-rooms above the largest count)")
      ->check(CLI::Range(1, 65535));
  app.add_option("--server-pid", serverPid, "Process id of that server, whose CPU is measured")->check(CLI::PositiveNumber);
  Placement placement;
  app.add_option("--server-core", placement.serverCore,
                 "Pin the server thread to this core and the client threads to the others this process may use "
                 "(with an external server: the clients keep off it; pin the server with taskset)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--server-nice", placement.serverNice,
                 "Nice value of the server thread: below 0 it keeps its core on a machine that others share "
                 "(needs CAP_SYS_NICE)")
      ->check(CLI::Range(-20, 19));
  app.add_option("--only", only, "Run one relay alone, for a profile of it")->check(CLI::IsMember({"rooms", "enet"}));
  CLI11_PARSE(app, argc, argv);
  // A port without a pid would leave no process to measure, and a pid without a port no server to
  // load. Bad options end with status 2, a failed run with 1.
  if ((serverPort == 0) != (serverPid == 0)) {
    std::fprintf(stderr, "rooms_load: --server-port and --server-pid go together\n");
    return 2;
  }
  if (const std::string wrong = CheckPlacement(placement); !wrong.empty()) {
    std::fprintf(stderr, "rooms_load: --server-core, --server-nice: %s\n", wrong.c_str());
    return 2;
  }

  std::printf("rooms_load: %d clients per room, %.0f car states per second each, %.0f s measured per run, "
              "state tick %.0f ms, 127.0.0.1\n",
              kClientsPerRoom, rate, seconds, tickMs);
  if (placement.serverCore >= 0)
    std::printf("server thread on core %d (nice %d), client threads on the other cores this process may use\n",
                placement.serverCore, placement.serverNice);
  PrintCarStateBytes();
  PrintHeader();
  for (int n : rooms) {
    LoadResult service, bare;
    // From here to the end of the loop body `rooms` is this lambda and hides the list of counts;
    // the count of this turn is `n`.
    const auto rooms = [&](const LoadWindow& window, std::string& error) -> std::unique_ptr<Relay> {
      if (serverPort != 0)
        return ExternalRelay::Listen(window, {static_cast<std::uint16_t>(serverPort), rate, tickMs / 1000}, serverPid, error);
      return RoomRelay::Listen(window, {static_cast<std::uint16_t>(port), rate, tickMs / 1000}, n, error);
    };
    const auto enet = [&](const LoadWindow& window, std::string& error) -> std::unique_ptr<Relay> {
      return BareRelay::Listen(window, {static_cast<std::uint16_t>(port + 1), rate, tickMs / 1000}, n, error);
    };
    // The two relays run in turn, each gone before the next starts, so neither takes CPU from the
    // other. A failure ends the program and skips the larger counts still to come.
    if (only != "enet" && !Run(n, seconds, placement, rooms, service)) return 1;
    if (only != "rooms" && !Run(n, seconds, placement, enet, bare)) return 1;
    // With --only, the relay left out has an empty result, whose figures are not printed.
    const Figures fs = FiguresOf(service);
    const Figures fb = FiguresOf(bare);
    if (only != "enet") PrintRow(serverPort != 0 ? "extern" : "rooms", service, fs);
    if (only != "rooms") PrintRow("enet", bare, fb);
    if (only.empty()) PrintRatios(fs, fb);
    // Shows each count's rows as soon as they are done, even when the output goes to a file or
    // pipe.
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace chicane::rooms::bench

int main(int argc, char** argv) { return chicane::rooms::bench::Main(argc, argv); }
