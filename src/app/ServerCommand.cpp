// `chicane server`: the room server over ENet until SIGINT or SIGTERM, and beside it the games
// service on the next UDP port, with its store in the server's data folder.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/DataFolder.h"
#include "app/StopSignals.h"
#include "rooms/EnetServerTransport.h"
#include "rooms/RoomServer.h"
#include "services/GamesServer.h"
#include "services/GamesStore.h"

namespace chicane::app {

namespace {

// What one ENet host takes; more connections share the room port over several sockets.
constexpr std::size_t kDefaultMaxConnections = rooms::EnetServerTransport::kMostPeersPerHost;
// The games service keeps its own host.
constexpr std::size_t kGamesConnections = rooms::EnetServerTransport::kMostPeersPerHost;
// Upper bound on the time a signal waits to be seen, and on the server's idle wake-ups.
constexpr std::uint32_t kServiceWaitMs = 10;
// Least wall time between two turns of the games service. Each turn walks all of its host's
// peer slots, which a busy room relay, turning thousands of times a second, would otherwise
// pay for on its core; accounts and leaderboards do not miss a few milliseconds.
constexpr auto kGamesTurn = std::chrono::milliseconds(5);
constexpr const char* kAllInterfaces = "0.0.0.0";

// A buffer the system holds below what a busy server needs drops datagrams under load; the
// operator can raise the cap.
void ReportBuffers(const rooms::SocketBuffers& b) {
  std::cout << "UDP socket buffers (as the kernel counts them, its overhead in): receive " << b.receiveBytes / 1024 << " KiB, send " << b.sendBytes / 1024 << " KiB"
            << std::endl;
  const auto note = [](const char* setting, std::size_t cap) {
    if (cap > 0 && cap < rooms::kServerSocketBufferBytes)
      std::cout << "the system caps socket buffers at " << cap / 1024 << " KiB (" << setting << "); "
                << rooms::kServerSocketBufferBytes / 1024 << " KiB keeps a thousand rooms from losing states"
                << std::endl;
  };
  note("net.core.rmem_max", b.receiveCap);
  note("net.core.wmem_max", b.sendCap);
}

// Tries of a free room port whose next port is free too, when the room port is left to the system.
constexpr int kPortPairTries = 20;

struct Transports {
  std::unique_ptr<rooms::EnetServerTransport> rooms;
  std::unique_ptr<rooms::EnetServerTransport> games;
};

// The room server's hosts on `port` and the games service's on the port after it.
Transports Listen(const std::string& bind, std::uint16_t port, std::size_t maxConnections, std::string& error) {
  const std::string host = bind == kAllInterfaces ? "" : bind;
  for (int attempt = 0; attempt < (port == 0 ? kPortPairTries : 1); ++attempt) {
    Transports t;
    t.rooms = rooms::EnetServerTransport::Listen(host, port, maxConnections, rooms::EnetOptions{}, error);
    if (!t.rooms) return {};
    const std::uint16_t roomPort = t.rooms->Port();
    if (roomPort == 65535) {
      error = "no port after 65535 for the games service";
      continue;
    }
    t.games = rooms::EnetServerTransport::Listen(host, static_cast<std::uint16_t>(roomPort + 1), kGamesConnections,
                                                 rooms::EnetOptions{}, error);
    if (t.games) return t;
    error += " (the games service takes the room port + 1)";
  }
  return {};
}

struct ServerSettings {
  std::string bind;
  std::uint16_t port = 0;
  std::size_t maxRooms = 0;
  std::size_t maxConnections = 0;
  double stateTick = 0;  // seconds
  double timeRate = 1;
  std::string data;
};

int RunServer(const ServerSettings& settings) {
  const std::string& bind = settings.bind;
  const std::string& data = settings.data;
  StopSignals stop;
  if (!stop.ok()) {
    std::cerr << "chicane server: " << stop.error() << "\n";
    return 1;
  }
  const auto folder = ResolveDataFolder(data.empty() ? std::string() : data);
  if (!folder) {
    std::cerr << "chicane server: no data folder: give --data DIR\n";
    return 1;
  }
  const std::filesystem::path serverFolder = data.empty() ? *folder / "server" : *folder;
  std::error_code made;
  std::filesystem::create_directories(serverFolder, made);
  std::unique_ptr<games::GamesStore> store;
  try {
    store = std::make_unique<games::GamesStore>(GamesFile(serverFolder));
  } catch (const games::GamesStoreError& e) {
    std::cerr << "chicane server: " << e.what() << "\n";
    return 1;
  }

  std::string error;
  Transports transports = Listen(bind, settings.port, settings.maxConnections, error);
  if (!transports.rooms || !transports.games) {
    std::cerr << "chicane server: " << error << "\n";
    return 1;
  }
  auto& transport = transports.rooms;
  rooms::ServerLimits limits;
  limits.maxRooms = settings.maxRooms;
  limits.stateTick = settings.stateTick;
  rooms::RoomServer server(*transport, limits, [](std::string_view line) { std::cout << line << std::endl; });
  const auto print = [](std::string_view line) { std::cout << line << std::endl; };
  games::GamesServer games(*store, *transports.games, games::GamesLimits{}, print);
  std::cout << "chicane server listening on " << bind << ":" << transport->Port() << " (UDP, at most "
            << settings.maxRooms << " rooms and " << settings.maxConnections << " connections over "
            << transport->SocketCount() << (transport->SocketCount() == 1 ? " socket" : " sockets")
            << ", car states sent every " << settings.stateTick * 1000 << " ms)" << std::endl;
  ReportBuffers(transport->Buffers());
  std::cout << "games service listening on " << bind << ":" << transports.games->Port() << " (UDP, store "
            << GamesFile(serverFolder).string() << ")" << std::endl;

  const auto start = std::chrono::steady_clock::now();
  auto gamesTurnAt = start;
  while (!stop.Received()) {
    const auto wall = std::chrono::steady_clock::now();
    const double now = settings.timeRate * std::chrono::duration<double>(wall - start).count();
    transport->Service(server, now, kServiceWaitMs);
    if (wall >= gamesTurnAt) {
      transports.games->Service(games, now, 0);
      gamesTurnAt = wall + kGamesTurn;
    }
  }
  std::cout << "chicane server stopping on " << StopSignals::Name(*stop.Received()) << " with "
            << server.ConnectionCount() << " connections and " << server.RoomCount() << " rooms" << std::endl;
  transports = {};
  std::cout << "chicane server stopped" << std::endl;
  return 0;
}

}  // namespace

void AddServerCommand(CLI::App& app, int& exitStatus) {
  auto* command = app.add_subcommand(
      "server", "Run the room server and the games service on two UDP ports until SIGINT or SIGTERM");
  auto bind = std::make_shared<std::string>(kAllInterfaces);
  auto port = std::make_shared<int>(5055);
  command->add_option("--bind", *bind, "address to listen on (127.0.0.1: this machine only); default all interfaces")
      ->capture_default_str();
  auto maxRooms = std::make_shared<int>(1000);
  command->add_option("--port", *port, "UDP port of the rooms (the games service takes the next); 0 picks a free pair")
      ->check(CLI::Range(0, 65534))
      ->capture_default_str();
  command->add_option("--max-rooms", *maxRooms, "Most rooms held at once")
      ->check(MoreThanZero())
      ->capture_default_str();
  auto maxConnections = std::make_shared<int>(static_cast<int>(kDefaultMaxConnections));
  command->add_option("--max-connections", *maxConnections,
                      "Most players connected at once; past 4095 the room port is served by several sockets")
      ->check(CLI::Range(1, 65535))
      ->capture_default_str();
  auto stateTickMs = std::make_shared<double>(1000 * rooms::kNetworkStateTick);
  command->add_option("--state-tick-ms", *stateTickMs,
                      "Car states that reach the server within one tick of this many ms go out together at its end, "
                      "one datagram per player; 0 relays each at once")
      ->check(CLI::Range(0.0, 1000.0))
      ->capture_default_str();
  auto timeRate = std::make_shared<double>(1);
  command->add_option("--time-rate", *timeRate,
                      "the room clock's seconds per second of the wall clock, for tests (every player gives the same)")
      ->check(CLI::Range(1, 10))
      ->capture_default_str();
  auto data = std::make_shared<std::string>();
  command->add_option("--data", *data,
                      "the server's data folder, where the games service keeps its store; default \"server\" in the "
                      "player's default data folder");
  command->callback([&exitStatus, bind, port, maxRooms, maxConnections, stateTickMs, timeRate, data] {
    exitStatus = RunServer({*bind, static_cast<std::uint16_t>(*port), static_cast<std::size_t>(*maxRooms),
                            static_cast<std::size_t>(*maxConnections), *stateTickMs / 1000, *timeRate, *data});
  });
}

}  // namespace chicane::app
