// `chicane server`: the room server over ENet until SIGINT or SIGTERM.

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "rooms/EnetServerTransport.h"
#include "rooms/RoomServer.h"

namespace chicane::app {

namespace {

// ENet's peer ids have 12 bits.
constexpr std::size_t kMaxConnections = 4095;
// Upper bound on the time a signal waits to be seen, and on the server's idle wake-ups.
constexpr std::uint32_t kServiceWaitMs = 10;

int RunServer(std::uint16_t port, std::size_t maxRooms) {
  // Signals are read from a descriptor in the loop, so nothing is shared with a handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  if (sigprocmask(SIG_BLOCK, &stopSignals, nullptr) != 0) {
    std::cerr << "chicane server: cannot block SIGINT and SIGTERM\n";
    return 1;
  }
  const int signals = signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signals < 0) {
    std::cerr << "chicane server: cannot watch signals\n";
    return 1;
  }

  std::string error;
  auto transport = rooms::EnetServerTransport::Listen("", port, kMaxConnections, rooms::EnetOptions{}, error);
  if (!transport) {
    std::cerr << "chicane server: " << error << "\n";
    close(signals);
    return 1;
  }
  rooms::ServerLimits limits;
  limits.maxRooms = maxRooms;
  rooms::RoomServer server(*transport, limits, [](std::string_view line) { std::cout << line << std::endl; });
  std::cout << "chicane server listening on 0.0.0.0:" << transport->Port() << " (UDP, at most " << maxRooms
            << " rooms)" << std::endl;

  const auto start = std::chrono::steady_clock::now();
  signalfd_siginfo info{};
  while (read(signals, &info, sizeof info) != sizeof info) {
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    transport->Service(server, now, kServiceWaitMs);
  }
  std::cout << "chicane server stopping on " << (info.ssi_signo == SIGINT ? "SIGINT" : "SIGTERM") << " with "
            << server.ConnectionCount() << " connections and " << server.RoomCount() << " rooms" << std::endl;
  transport.reset();
  close(signals);
  std::cout << "chicane server stopped" << std::endl;
  return 0;
}

}  // namespace

void AddServerCommand(CLI::App& app, int& exitStatus) {
  auto* command = app.add_subcommand("server", "Run the room server on a UDP port until SIGINT or SIGTERM");
  auto port = std::make_shared<int>(5055);
  auto maxRooms = std::make_shared<int>(1000);
  command->add_option("--port", *port, "UDP port to listen on; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  command->add_option("--max-rooms", *maxRooms, "Most rooms held at once")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  command->callback([&exitStatus, port, maxRooms] {
    exitStatus = RunServer(static_cast<std::uint16_t>(*port), static_cast<std::size_t>(*maxRooms));
  });
}

}  // namespace chicane::app
