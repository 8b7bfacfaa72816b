#pragma once
// The transport's own limit: a plain ENet host that forwards every packet a client sends on
// the state channel to the three other clients of its room, without decoding it. Its clients
// send packets of the very size and on the channel, with the flags and the peer settings, that
// RoomClients use for car states.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Relay.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetPacket;

namespace chicane::rooms::bench {

class BareRelay final : public Relay {
 public:
  // Null, with `error` set, when the port cannot be bound.
  [[nodiscard]] static std::unique_ptr<BareRelay> Listen(const LoadWindow& window, LoadSettings settings, int rooms,
                                                         std::string& error);
  ~BareRelay() override;
  BareRelay(const BareRelay&) = delete;
  BareRelay& operator=(const BareRelay&) = delete;

  [[nodiscard]] std::string_view Name() const override { return "enet"; }
  void Service(double now) override;
  [[nodiscard]] UdpTraffic Traffic() const override;
  [[nodiscard]] std::uint64_t Faults() const override { return faults_; }
  [[nodiscard]] std::unique_ptr<CarGroup> Clients(int firstRoom, int rooms) override;

 private:
  BareRelay(const LoadWindow& window, LoadSettings settings, _ENetHost* host)
      : window_(window), settings_(settings), host_(host) {}
  void Forward(_ENetPeer& from, _ENetPacket& packet);

  const LoadWindow& window_;
  LoadSettings settings_;
  _ENetHost* host_;
  std::map<std::uint32_t, std::vector<_ENetPeer*>> rooms_;  // by the room a client named
  std::uint64_t faults_ = 0;                               // packets from a client in no room
};

}  // namespace chicane::rooms::bench
