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
  void Serve(const std::atomic<bool>& stop, ServerTally& tally) override;
  [[nodiscard]] std::unique_ptr<CarGroup> Clients(int firstRoom, int rooms) override;

 private:
  RoomRelay(const LoadWindow& window, LoadSettings settings, std::unique_ptr<EnetServerTransport> transport);

  const LoadWindow& window_;
  LoadSettings settings_;
  std::unique_ptr<EnetServerTransport> transport_;
  std::uint64_t faults_ = 0;  // written by the server's log, on the server thread
  RoomServer server_;
};

}  // namespace chicane::rooms::bench
