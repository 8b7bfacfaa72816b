#pragma once
// The room server's ENet host: channel 0 reliable and ordered, channel 1 unreliable and
// sequenced, as the message table says.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "rooms/EnetOptions.h"
#include "rooms/RoomServer.h"
#include "rooms/ServerOutput.h"
#include "rooms/UdpTraffic.h"

struct _ENetHost;
struct _ENetPeer;

namespace chicane::rooms {

class EnetServerTransport final : public ServerOutput {
 public:
  // Binds `host` (an address, or empty for every interface) and `port` (0: any free port).
  // Null, with `error` set, when the host cannot be made.
  [[nodiscard]] static std::unique_ptr<EnetServerTransport> Listen(std::string_view host, std::uint16_t port,
                                                                   std::size_t maxPeers, EnetOptions options,
                                                                   std::string& error);
  ~EnetServerTransport() override;
  EnetServerTransport(const EnetServerTransport&) = delete;
  EnetServerTransport& operator=(const EnetServerTransport&) = delete;

  [[nodiscard]] std::uint16_t Port() const;
  [[nodiscard]] UdpTraffic Traffic() const { return TrafficOf(*host_); }
  // Waits up to `waitMs` for traffic, feeds every event to `server` and sends what it answered.
  void Service(RoomServer& server, double now, std::uint32_t waitMs);

  void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) override;
  void Drop(PeerId peer) override;

 private:
  EnetServerTransport(_ENetHost* host, EnetOptions options) : host_(host), options_(options) {}

  _ENetHost* host_;
  EnetOptions options_;
  std::map<PeerId, _ENetPeer*> peers_;
  PeerId nextPeer_ = 1;
};

}  // namespace chicane::rooms
