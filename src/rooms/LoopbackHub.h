#pragma once
// The in-process transport: a room server and the links of every client to it, all on the
// time the caller passes. Step the hub and service the clients with the same clock; the hub
// must outlive the transports it hands out.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "rooms/ClientTransport.h"
#include "rooms/LoopbackOptions.h"
#include "rooms/RoomServer.h"
#include "rooms/ServerOutput.h"

namespace chicane::rooms {

class LoopbackHub final : public ServerOutput {
 public:
  explicit LoopbackHub(LoopbackOptions options = {}, ServerLimits limits = {},
                       RoomServer::LogSink log = [](std::string_view) {});

  // A transport for one client; it may open and close connections any number of times.
  [[nodiscard]] std::unique_ptr<ClientTransport> NewTransport();
  // Delivers to the server what is due by `now`, in order, and lets it answer.
  void Step(double now);

  [[nodiscard]] RoomServer& Server() { return server_; }
  [[nodiscard]] double Now() const { return now_; }

  void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) override;
  void Drop(PeerId peer, DropKind kind) override;
  [[nodiscard]] std::size_t QueuedBytes(PeerId peer) const override;

 private:
  friend class LoopbackClientTransport;

  // Due time, then sending order: equal delays keep their order.
  using Key = std::pair<double, std::uint64_t>;
  struct Direction {
    std::map<Key, std::vector<std::uint8_t>> packets;
    std::size_t bytes = 0;  // of `packets`
    double lastReliableDue = 0;
  };
  struct Link {
    bool serverKnows = false;  // OnConnect has run
    bool clientClosed = false;
    bool serverDropped = false;
    Direction toServer;
    Direction toClient;
  };

  PeerId OpenLink();
  void CloseLink(PeerId peer);
  void ClientSend(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes);
  // Delivers what is due by the hub's clock, which is the network's: clients may run clocks
  // of their own.
  void ClientPoll(PeerId peer, std::vector<TransportEvent>& events);
  [[nodiscard]] bool HasLink(PeerId peer) const { return links_.contains(peer); }
  void Enqueue(Direction& direction, Channel channel, std::span<const std::uint8_t> bytes, double now);

  LoopbackOptions options_;
  RoomServer server_;
  std::mt19937_64 random_;
  std::map<PeerId, Link> links_;
  PeerId nextPeer_ = 1;
  std::uint64_t nextOrder_ = 0;
  double now_ = 0;
};

}  // namespace chicane::rooms
