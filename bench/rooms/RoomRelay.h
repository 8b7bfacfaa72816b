#pragma once
// The room service under load: a RoomServer over EnetServerTransport, and RoomClients over
// EnetClientTransport that each create a car and stream its state.

#include <memory>
#include <string>

#include "Relay.h"
#include "rooms/EnetServerTransport.h"
#include "rooms/RoomServer.h"

namespace chicane::rooms::bench {

class RoomRelay final : public Relay {
 public:
  // Null, with `error` set, when the port cannot be bound.
  [[nodiscard]] static std::unique_ptr<RoomRelay> Listen(const LoadWindow& window, LoadSettings settings,
                                                         int rooms, std::string& error);

  [[nodiscard]] std::string_view Name() const override { return "rooms"; }
  void Service(double now) override { transport_->Service(server_, now, 1); }
  [[nodiscard]] UdpTraffic Traffic() const override { return transport_->Traffic(); }
  [[nodiscard]] std::uint64_t Faults() const override { return faults_; }
  [[nodiscard]] std::unique_ptr<CarGroup> Clients(int firstRoom, int rooms) override;

 private:
  RoomRelay(const LoadWindow& window, LoadSettings settings, int rooms, std::unique_ptr<EnetServerTransport> transport);

  const LoadWindow& window_;
  LoadSettings settings_;
  std::unique_ptr<EnetServerTransport> transport_;
  std::uint16_t port_;  // taken before serving starts: client threads never touch the transport
  std::uint64_t faults_ = 0;  // written by the server's log, on the server thread
  RoomServer server_;
};

}  // namespace chicane::rooms::bench
