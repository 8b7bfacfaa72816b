/*
 * Hosts the room server and hands out its clients, all on the run's one window. Listen binds the
 * port first and only then builds the relay, so a relay that exists has a transport.
 */
#include "RoomRelay.h"

#include "RoomCars.h"

namespace chicane::rooms::bench {

namespace {

[[nodiscard]] ServerLimits LimitsOf(const LoadSettings& settings, int rooms) {
  ServerLimits limits;
  // Room for exactly this run: 16 rooms here, and 64 peers in Listen.
  limits.maxRooms = static_cast<std::size_t>(rooms);
  limits.stateTick = settings.tick;
  return limits;
}

}  // namespace

std::unique_ptr<RoomRelay> RoomRelay::Listen(const LoadWindow& window, LoadSettings settings, int rooms,
                                             std::string& error) {
  auto transport = EnetServerTransport::Listen("127.0.0.1", settings.port,
                                               static_cast<std::size_t>(rooms * kClientsPerRoom), EnetOptions{}, error);
  if (!transport) return nullptr;
  return std::unique_ptr<RoomRelay>(new RoomRelay(window, settings, rooms, std::move(transport)));
}

RoomRelay::RoomRelay(const LoadWindow& window, LoadSettings settings, int rooms,
                     std::unique_ptr<EnetServerTransport> transport)
    : window_(window),
      settings_(settings),
      transport_(std::move(transport)),
      port_(transport_->Port()),
      server_(*transport_, LimitsOf(settings, rooms), [this](std::string_view line) {
        // Faults are recognised by how a log line starts, so rewording those lines in the server
        // would change the count.
        if (line.starts_with("refused") || line.starts_with("dropped")) ++faults_;
      }) {}

std::unique_ptr<CarGroup> RoomRelay::Clients(int firstRoom, int rooms) {
  return std::make_unique<RoomCars>(window_, settings_, port_, firstRoom, rooms);
}

}  // namespace chicane::rooms::bench
