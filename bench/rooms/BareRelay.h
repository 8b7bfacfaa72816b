#pragma once
// The transport's own limit: plain ENet hosts that forward every packet a client sends on the
// state channel to the three other clients of its room, without decoding it. Its clients send
// packets of the very size and on the channel, with the flags and the peer settings, that
// RoomClients use for car states. Like the room server it holds the packets to the end of each
// tick, so that ENet packs what one receiver gets in a tick into one datagram, and it takes as
// many sockets on its port as its clients need.

#include <poll.h>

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
  // A packet to forward at the end of the tick.
  struct Held {
    _ENetPeer* from;
    _ENetPacket* packet;
  };

  BareRelay(const LoadWindow& window, LoadSettings settings, std::vector<_ENetHost*> hosts);
  void ServiceHost(_ENetHost& host);
  void Receive(_ENetPeer& from, _ENetPacket& packet);
  void Forward(_ENetPeer& from, _ENetPacket& packet);
  void ForwardHeld();

  const LoadWindow& window_;
  LoadSettings settings_;
  std::vector<_ENetHost*> hosts_;
  std::vector<pollfd> polled_;
  std::vector<Held> held_;
  double nextTickAt_ = 0;
  std::map<std::uint32_t, std::vector<_ENetPeer*>> rooms_;  // by the room a client named
  std::uint64_t faults_ = 0;                               // packets from a client in no room
};

}  // namespace chicane::rooms::bench
