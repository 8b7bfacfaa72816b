#include "rooms/EnetServerTransport.h"

#include <enet/enet.h>

#include "rooms/EnetDisconnectCode.h"
#include "rooms/Text.h"

namespace chicane::rooms {

namespace {

constexpr std::size_t kChannels = 2;

[[nodiscard]] std::string AddressText(const ENetAddress& address) {
  char ip[64] = "?";
  enet_address_get_host_ip(&address, ip, sizeof ip);
  return Cat(ip, ":", address.port);
}

[[nodiscard]] PeerId IdOf(const ENetPeer* peer) {
  return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

}  // namespace

std::unique_ptr<EnetServerTransport> EnetServerTransport::Listen(std::string_view host, std::uint16_t port,
                                                                 std::size_t maxPeers, EnetOptions options,
                                                                 std::string& error) {
  if (enet_initialize() != 0) {
    error = "ENet could not start";
    return nullptr;
  }
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  if (!host.empty() && enet_address_set_host(&address, std::string(host).c_str()) != 0) {
    error = Cat("unknown host ", host);
    return nullptr;
  }
  ENetHost* enetHost = enet_host_create(&address, maxPeers, kChannels, 0, 0);
  if (enetHost == nullptr) {
    error = Cat("cannot bind UDP port ", port);
    return nullptr;
  }
  return std::unique_ptr<EnetServerTransport>(new EnetServerTransport(enetHost, options));
}

EnetServerTransport::~EnetServerTransport() {
  for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, static_cast<enet_uint32>(EnetDisconnectCode::Goodbye));
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

std::uint16_t EnetServerTransport::Port() const { return host_->address.port; }

void EnetServerTransport::Service(RoomServer& server, double now, std::uint32_t waitMs) {
  ENetEvent event;
  int got = enet_host_service(host_, &event, waitMs);
  while (got > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const PeerId id = nextPeer_++;
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        ConfigurePeer(*event.peer, options_);
        peers_[id] = event.peer;
        server.OnConnect(id, AddressText(event.peer->address), now);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = IdOf(event.peer);
        // Packets of a dropped client that were already on their way are not read.
        if (peers_.contains(id)) server.OnReceive(id, {event.packet->data, event.packet->dataLength}, now);
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = IdOf(event.peer);
        if (peers_.erase(id) > 0) {
          const bool goodbye = event.data == static_cast<enet_uint32>(EnetDisconnectCode::Goodbye);
          server.OnDisconnect(id, goodbye ? "goodbye" : "timed out", now);
        }
        event.peer->data = nullptr;
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    got = enet_host_check_events(host_, &event);
  }
  enet_host_flush(host_);
}

void EnetServerTransport::Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
}

void EnetServerTransport::Drop(PeerId peer) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  // Later: what was queued for the client, such as a final answer, still goes out first.
  enet_peer_disconnect_later(it->second, static_cast<enet_uint32>(EnetDisconnectCode::Dropped));
  peers_.erase(it);
}

}  // namespace chicane::rooms
