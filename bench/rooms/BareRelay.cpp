#include "BareRelay.h"

#include <enet/enet.h>

#include <algorithm>

#include "BareCars.h"
#include "BareWire.h"
#include "rooms/EnetOptions.h"
#include "rooms/SocketBuffers.h"
#include "rooms/Text.h"
#include "rooms/UdpTraffic.h"

namespace chicane::rooms::bench {

namespace {

// A peer keeps its room plus one, so that null means none yet.
[[nodiscard]] std::uint32_t RoomOf(const ENetPeer& peer) {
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
  ENetHost* host = enet_host_create(&address, static_cast<std::size_t>(rooms * kClientsPerRoom), kBareChannels, 0, 0);
  if (host == nullptr) {
    error = Cat("cannot bind UDP port ", settings.port);
    return nullptr;
  }
  // The room server's socket buffers, so that both lose what the machine's buffers lose.
  RaiseSocketBuffers(*host, kServerSocketBufferBytes);
  return std::unique_ptr<BareRelay>(new BareRelay(window, settings, host));
}

BareRelay::~BareRelay() { enet_host_destroy(host_); }

void BareRelay::Service(double) {
  ENetEvent event;
  int got = enet_host_service(host_, &event, 1);
  while (got > 0) {
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      ConfigurePeer(*event.peer, EnetOptions{});
      event.peer->data = nullptr;
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      Forward(*event.peer, *event.packet);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer->data != nullptr) {
      std::erase(rooms_[RoomOf(*event.peer)], event.peer);
    }
    got = enet_host_check_events(host_, &event);
  }
  enet_host_flush(host_);
}

UdpTraffic BareRelay::Traffic() const { return TrafficOf(*host_); }

void BareRelay::Forward(ENetPeer& from, ENetPacket& packet) {
  if (packet.dataLength == kBareJoinBytes && from.data == nullptr) {
    std::uint32_t room = 0;
    for (std::size_t i = 0; i < kBareJoinBytes; ++i) room |= static_cast<std::uint32_t>(packet.data[i]) << (8 * i);
    from.data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(room) + 1);
    rooms_[room].push_back(&from);
  } else if (from.data == nullptr) {
    ++faults_;
  } else {
    // One packet, counted by reference, goes to every other member, as a broadcast would.
    for (ENetPeer* member : rooms_[RoomOf(from)])
      if (member != &from) enet_peer_send(member, kBareStateChannel, &packet);
  }
  if (packet.referenceCount == 0) enet_packet_destroy(&packet);
}

std::unique_ptr<CarGroup> BareRelay::Clients(int firstRoom, int rooms) {
  return std::make_unique<BareCars>(window_, settings_, firstRoom, rooms);
}

}  // namespace chicane::rooms::bench
