/*
 * Passes packets unread between the clients of a room, over one or more ENet hosts on the same
 * port. A peer's first packet must name its room; later ones are forwarded at once, or held until
 * the tick ends when the tick is above zero. Service does all the work and has to be called
 * repeatedly: it waits briefly, drains the hosts, forwards what is due and flushes. Rooms and held
 * packets refer to peers by raw pointer, so a disconnect has to clear both.
 */
#include "BareRelay.h"

#include <enet/enet.h>

#include <algorithm>

#include "BareCars.h"
#include "BareWire.h"
#include "rooms/EnetHosts.h"
#include "rooms/EnetOptions.h"
#include "rooms/EnetServerTransport.h"
#include "rooms/SocketBuffers.h"
#include "rooms/Text.h"
#include "rooms/UdpTraffic.h"

namespace chicane::rooms::bench {

namespace {

// A peer keeps its room plus one, so that null means none yet.
[[nodiscard]] std::uint32_t RoomOf(const ENetPeer& peer) {
  // Room 0 is kept as 1, room 7 as 8. Call this only for a peer that has joined, as null would
  // wrap round to 4294967295.
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer.data) - 1);
}

}  // namespace

std::unique_ptr<BareRelay> BareRelay::Listen(const LoadWindow& window, LoadSettings settings, int rooms,
                                             std::string& error) {
  ENetAddress address{};
  if (enet_initialize() != 0 || enet_address_set_host(&address, "127.0.0.1") != 0) {
    error = "ENet could not start";
    return nullptr;
  }
  address.port = settings.port;
  // As many sockets as the room server takes for as many clients, each with room for all.
  const auto clients = static_cast<std::size_t>(rooms * kClientsPerRoom);
  constexpr std::size_t kMost = EnetServerTransport::kMostPeersPerHost;
  // The division rounds up: if kMost were 100, 250 clients would get (250 + 99) / 100 = 3 hosts.
  std::vector<ENetHost*> hosts = MakeEnetHosts(address, (clients + kMost - 1) / kMost, std::min(clients, kMost), kBareChannels);
  if (hosts.empty()) {
    error = Cat("cannot bind UDP port ", settings.port);
    return nullptr;
  }
  // The room server's socket buffers, so that both lose what the machine's buffers lose.
  for (ENetHost* host : hosts) RaiseSocketBuffers(*host, kServerSocketBufferBytes);
  return std::unique_ptr<BareRelay>(new BareRelay(window, settings, std::move(hosts)));
}

BareRelay::BareRelay(const LoadWindow& window, LoadSettings settings, std::vector<ENetHost*> hosts)
    : window_(window), settings_(settings), hosts_(std::move(hosts)) {
  for (const ENetHost* host : hosts_) polled_.push_back({host->socket, POLLIN, 0});
}

BareRelay::~BareRelay() {
  // A held packet has not been queued on a peer, so destroying the hosts would not free it.
  for (const Held& h : held_)
    if (h.packet->referenceCount == 0) enet_packet_destroy(h.packet);
  for (ENetHost* host : hosts_) enet_host_destroy(host);
}

void BareRelay::Service(double now) {
  // Waits at most a millisecond, so ticks and ENet's own resends go on when nothing arrives.
  poll(polled_.data(), polled_.size(), 1);
  for (ENetHost* host : hosts_) ServiceHost(*host);
  if (now >= nextTickAt_) {
    ForwardHeld();
    nextTickAt_ += settings_.tick;
    // After a stall the missed ticks are skipped, not made up: with a tick of 0.05 due at 1.00 and
    // now at 1.20, 1.05 is already past and the next is 1.25.
    if (nextTickAt_ <= now) nextTickAt_ = now + settings_.tick;
  }
  for (ENetHost* host : hosts_) enet_host_flush(host);
}

void BareRelay::ServiceHost(ENetHost& host) {
  ENetEvent event;
  int got = enet_host_service(&host, &event, 0);
  while (got > 0) {
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      ConfigurePeer(*event.peer, EnetOptions{});
      // ENet reuses peers, and a room left from an earlier client would make this one's join
      // packet pass for a state.
      event.peer->data = nullptr;
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      Receive(*event.peer, *event.packet);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer->data != nullptr) {
      std::erase(rooms_[RoomOf(*event.peer)], event.peer);
      // Forward finds the room through the sender, so its held packets must go before ENet gives
      // the peer to another client.
      std::erase_if(held_, [&](const Held& h) {
        if (h.from != event.peer) return false;
        enet_packet_destroy(h.packet);
        return true;
      });
    }
    // Hands out only events already read from the socket, so steady traffic cannot keep the loop
    // on one host.
    got = enet_host_check_events(&host, &event);
  }
}

UdpTraffic BareRelay::Traffic() const {
  UdpTraffic sum;
  for (const ENetHost* host : hosts_) sum = sum + TrafficOf(*host);
  return sum;
}

// Takes over the packet: each branch destroys it, holds it or hands it to Forward. Four bytes mean
// a join only while the peer has no room.
void BareRelay::Receive(ENetPeer& from, ENetPacket& packet) {
  if (packet.dataLength == kBareJoinBytes && from.data == nullptr) {
    std::uint32_t room = 0;
    for (std::size_t i = 0; i < kBareJoinBytes; ++i) room |= static_cast<std::uint32_t>(packet.data[i]) << (8 * i);
    from.data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(room) + 1);
    rooms_[room].push_back(&from);
    enet_packet_destroy(&packet);
  } else if (from.data == nullptr) {
    ++faults_;
    enet_packet_destroy(&packet);
  } else if (settings_.tick > 0) {
    held_.push_back({&from, &packet});
  } else {
    Forward(from, packet);
  }
}

void BareRelay::Forward(ENetPeer& from, ENetPacket& packet) {
  // One packet, counted by reference, goes to every other member, as a broadcast would.
  for (ENetPeer* member : rooms_[RoomOf(from)])
    if (member != &from) enet_peer_send(member, kBareStateChannel, &packet);
  // Each successful send adds a reference, and ENet frees the packet with the last one. At zero
  // nobody took it, as when the sender is alone in its room, so it is freed here.
  if (packet.referenceCount == 0) enet_packet_destroy(&packet);
}

void BareRelay::ForwardHeld() {
  for (const Held& h : held_) Forward(*h.from, *h.packet);
  held_.clear();
}

std::unique_ptr<CarGroup> BareRelay::Clients(int firstRoom, int rooms) {
  return std::make_unique<BareCars>(window_, settings_, firstRoom, rooms);
}

}  // namespace chicane::rooms::bench
