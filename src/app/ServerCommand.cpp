// `chicane server`: the room server over ENet until SIGINT or SIGTERM.

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/StopSignals.h"
#include "rooms/EnetServerTransport.h"
#include "rooms/RoomServer.h"

namespace chicane::app {

namespace {

// ENet's peer ids have 12 bits.
constexpr std::size_t kMaxConnections = 4095;
// Upper bound on the time a signal waits to be seen, and on the server's idle wake-ups.
constexpr std::uint32_t kServiceWaitMs = 10;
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

int RunServer(const std::string& bind, std::uint16_t port, std::size_t maxRooms, double timeRate) {
  StopSignals stop;
  if (!stop.ok()) {
    std::cerr << "chicane server: " << stop.error() << "\n";
    return 1;
  }

  std::string error;
  auto transport = rooms::EnetServerTransport::Listen(bind == kAllInterfaces ? "" : bind, port, kMaxConnections, rooms::EnetOptions{}, error);
  if (!transport) {
    std::cerr << "chicane server: " << error << "\n";
    return 1;
  }
  rooms::ServerLimits limits;
  limits.maxRooms = maxRooms;
  rooms::RoomServer server(*transport, limits, [](std::string_view line) { std::cout << line << std::endl; });
  std::cout << "chicane server listening on " << bind << ":" << transport->Port() << " (UDP, at most " << maxRooms
            << " rooms)" << std::endl;
  ReportBuffers(transport->Buffers());

  const auto start = std::chrono::steady_clock::now();
  while (!stop.Received()) {
    const double now = timeRate * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    transport->Service(server, now, kServiceWaitMs);
  }
  std::cout << "chicane server stopping on " << StopSignals::Name(*stop.Received()) << " with "
            << server.ConnectionCount() << " connections and " << server.RoomCount() << " rooms" << std::endl;
  transport.reset();
  std::cout << "chicane server stopped" << std::endl;
  return 0;
}

}  // namespace

void AddServerCommand(CLI::App& app, int& exitStatus) {
  auto* command = app.add_subcommand("server", "Run the room server on a UDP port until SIGINT or SIGTERM");
  auto bind = std::make_shared<std::string>(kAllInterfaces);
  auto port = std::make_shared<int>(5055);
  command->add_option("--bind", *bind, "address to listen on (127.0.0.1: this machine only); default all interfaces")
      ->capture_default_str();
  auto maxRooms = std::make_shared<int>(1000);
  command->add_option("--port", *port, "UDP port to listen on; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  command->add_option("--max-rooms", *maxRooms, "Most rooms held at once")
      ->check(MoreThanZero())
      ->capture_default_str();
  auto timeRate = std::make_shared<double>(1);
  command->add_option("--time-rate", *timeRate,
                      "the room clock's seconds per second of the wall clock, for tests (every player gives the same)")
      ->check(CLI::Range(1, 10))
      ->capture_default_str();
  command->callback([&exitStatus, bind, port, maxRooms, timeRate] {
    exitStatus = RunServer(*bind, static_cast<std::uint16_t>(*port), static_cast<std::size_t>(*maxRooms), *timeRate);
  });
}

}  // namespace chicane::app
