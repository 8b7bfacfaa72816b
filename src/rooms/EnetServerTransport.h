#pragma once
// The room server's ENet hosts: channel 0 reliable and ordered, channel 1 unreliable and
// sequenced, as the message table says. It takes no packet longer than a client message, and
// counts the bytes it holds for each client until ENet lets go of them.
//
// One ENet host takes at most 4095 peers. For more, several hosts share the one UDP port
// (SO_REUSEPORT): the kernel hands each client's datagrams to one socket by a hash of its
// address and port, so a client stays with one host for its whole connection and sees one
// server address, as it would with a single host. One thread serves them all.

#include <poll.h>

#include <array>
#include <cstdint>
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
  // The most peers one ENet host takes.
  static constexpr std::size_t kMostPeersPerHost = 4095;

  // Binds `host` (an address, or empty for every interface) and `port` (0: any free port),
  // with as many sockets as `maxPeers` connections need, or `sockets` when that is more.
  // Null, with `error` set, when the port is taken or the hosts cannot be made.
  [[nodiscard]] static std::unique_ptr<EnetServerTransport> Listen(std::string_view host, std::uint16_t port,
                                                                   std::size_t maxPeers, EnetOptions options,
                                                                   std::string& error, std::size_t sockets = 1);
  ~EnetServerTransport() override;
  EnetServerTransport(const EnetServerTransport&) = delete;
  EnetServerTransport& operator=(const EnetServerTransport&) = delete;

  [[nodiscard]] std::uint16_t Port() const;
  // All sockets together.
  [[nodiscard]] UdpTraffic Traffic() const;
  // The buffers of the sockets (each asks for the same), raised towards
  // kServerSocketBufferBytes when it was made.
  [[nodiscard]] const SocketBuffers& Buffers() const { return buffers_; }
  [[nodiscard]] std::size_t SocketCount() const { return hosts_.size(); }
  // The clients connected on each socket, in the order the sockets were made.
  [[nodiscard]] std::vector<std::size_t> ConnectionsBySocket() const;
  // Bytes of client packets that ENet holds before they are read, all clients together.
  [[nodiscard]] std::size_t WaitingBytes() const;
  // Waits up to `waitMs` for traffic on any socket, feeds every event to `server`, lets it do
  // its timed work and sends what it answered.
  void Service(ServerInput& server, double now, std::uint32_t waitMs);

  void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) override;
  // One ENet packet, counted by reference, for all of `peers`.
  void SendToEach(std::span<const PeerId> peers, Channel channel, std::span<const std::uint8_t> bytes) override;
  void Drop(PeerId peer, DropKind kind) override;
  [[nodiscard]] std::size_t QueuedBytes(PeerId peer) const override;

 private:
  // The clients that one packet is counted against, by id: one whose slot has been freed or
  // taken by another since is passed over when the packet goes. The packet's bytes follow it
  // in the same allocation, which the packet's last reference gives back.
  struct Fanout {
    EnetServerTransport* transport = nullptr;
    std::size_t capacity = 0;  // bytes that fit after it
    std::size_t count = 0;
    std::array<PeerId, kMaxPlayersPerRoom> peers{};

    [[nodiscard]] std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(this + 1); }
  };
  // A client in the slot of its ENet peer, the slots of each host after those of the hosts
  // before it; its id is the slot plus a serial above kSlotBits, so that ids stay unique while
  // slots are reused.
  struct Connection {
    PeerId id = 0;  // 0: the slot is free
    _ENetPeer* peer = nullptr;
    std::size_t queuedBytes = 0;  // of packets sent to it that ENet still holds
  };
  static constexpr int kSlotBits = 16;

  EnetServerTransport(std::vector<_ENetHost*> hosts, std::size_t maxPeers, EnetOptions options);
  void ServiceHost(std::size_t index, ServerInput& server, double now);
  // Waits up to `waitMs` until a socket has a datagram.
  void Wait(std::uint32_t waitMs);
  static void PacketFreed(struct _ENetPacket* packet);
  [[nodiscard]] Connection* Find(PeerId id);
  [[nodiscard]] const Connection* Find(PeerId id) const;
  void SendShared(std::span<const PeerId> peers, Channel channel, std::span<const std::uint8_t> bytes);
  // A fanout with room for `bytes`, from the spares when it is a small message's.
  [[nodiscard]] Fanout* MakeFanout(std::span<const std::uint8_t> bytes);
  void FreeFanout(Fanout* fanout);
  void Forget(Connection& connection);
  // Hands freed heap pages back to the system once clients have gone, at most once a second.
  void TrimHeap(double now);

  std::vector<_ENetHost*> hosts_;
  std::vector<std::size_t> firstSlots_;  // of each host in slots_
  std::size_t maxPeers_;
  std::size_t connections_ = 0;
  EnetOptions options_;
  SocketBuffers buffers_;
  std::vector<Connection> slots_;
  std::vector<pollfd> polled_;  // one per host, reused by every wait
  // Fanouts of small messages given back, for the next: a tick hands ENet thousands of
  // packets at once and gets them back together, which the allocator's own caches do not hold.
  std::vector<Fanout*> spareFanouts_;
  PeerId nextSerial_ = 1;
  bool peersLeft_ = false;
  double trimmedAt_ = 0;
};

}  // namespace chicane::rooms
