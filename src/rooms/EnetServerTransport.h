#pragma once
// The room server's ENet host: channel 0 reliable and ordered, channel 1 unreliable and
// sequenced, as the message table says. It takes no packet longer than a client message, and
// counts the bytes it holds for each client until ENet lets go of them.

#include <cstdint>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rooms/EnetOptions.h"
#include "rooms/ServerInput.h"
#include "rooms/ServerOutput.h"
#include "rooms/SocketBuffers.h"
#include "rooms/UdpTraffic.h"

struct _ENetHost;
struct _ENetPacket;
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
  // The socket's buffers, raised towards kServerSocketBufferBytes when it was made.
  [[nodiscard]] const SocketBuffers& Buffers() const { return buffers_; }
  // Bytes of client packets that ENet holds before they are read, all clients together.
  [[nodiscard]] std::size_t WaitingBytes() const;
  // Waits up to `waitMs` for traffic, feeds every event to `server`, lets it do its timed
  // work and sends what it answered.
  void Service(ServerInput& server, double now, std::uint32_t waitMs);

  void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) override;
  // One ENet packet, counted by reference, for all of `peers`.
  void SendToEach(std::span<const PeerId> peers, Channel channel, std::span<const std::uint8_t> bytes) override;
  void Drop(PeerId peer, DropKind kind) override;
  [[nodiscard]] std::size_t QueuedBytes(PeerId peer) const override;

 private:
  // The packets of one client that ENet still holds. It outlives the client's entry while
  // ENet frees the last of them, which it may do after the peer is gone.
  struct Backlog {
    std::size_t bytes = 0;
    std::size_t packets = 0;
    bool forgotten = false;  // the client's entry is gone; the last packet deletes it
  };
  // The clients' backlogs that one packet is counted in.
  struct Fanout {
    std::size_t count = 0;
    std::array<Backlog*, kMaxPlayersPerRoom> backlogs{};
  };
  // A client in the slot of its ENet peer; its id is the slot plus a serial above kSlotBits,
  // so that ids stay unique while slots are reused.
  struct Connection {
    PeerId id = 0;  // 0: the slot is free
    _ENetPeer* peer = nullptr;
    Backlog* backlog = nullptr;
  };
  static constexpr int kSlotBits = 16;

  EnetServerTransport(_ENetHost* host, EnetOptions options);
  static void PacketFreed(struct _ENetPacket* packet);
  [[nodiscard]] Connection* Find(PeerId id);
  [[nodiscard]] const Connection* Find(PeerId id) const;
  void SendShared(std::span<const PeerId> peers, Channel channel, std::span<const std::uint8_t> bytes);
  void Forget(Connection& connection);
  // Hands freed heap pages back to the system once clients have gone, at most once a second.
  void TrimHeap(double now);

  _ENetHost* host_;
  EnetOptions options_;
  SocketBuffers buffers_;
  std::vector<Connection> slots_;  // by the ENet peer's index in the host
  PeerId nextSerial_ = 1;
  bool peersLeft_ = false;
  double trimmedAt_ = 0;
};

}  // namespace chicane::rooms
