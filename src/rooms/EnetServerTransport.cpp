#include "rooms/EnetServerTransport.h"

#include <enet/enet.h>
#include <malloc.h>

#include "rooms/EnetDisconnectCode.h"
#include "rooms/Text.h"

namespace chicane::rooms {

namespace {

constexpr std::size_t kChannels = 2;
// Bytes ENet may hold for one client before they are read: packets waiting behind a missing
// reliable one, fragments of one being put together. Each is at most a client message.
constexpr std::size_t kMaxWaitingBytesPerClient = 64 * kMaxClientMessageBytes;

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
  // A longer packet is refused at its first fragment, before ENet sets memory aside for it.
  enetHost->maximumPacketSize = kMaxClientMessageBytes;
  enetHost->maximumWaitingData = kMaxWaitingBytesPerClient;
  return std::unique_ptr<EnetServerTransport>(new EnetServerTransport(enetHost, options));
}

EnetServerTransport::~EnetServerTransport() {
  for (auto& [id, connection] : peers_)
    enet_peer_disconnect_now(connection.peer, static_cast<enet_uint32>(EnetDisconnectCode::Goodbye));
  enet_host_flush(host_);
  // Frees every packet still held, forgotten clients' last backlogs with them.
  enet_host_destroy(host_);
  for (auto& [id, connection] : peers_) delete connection.backlog;
}

std::uint16_t EnetServerTransport::Port() const { return host_->address.port; }

std::size_t EnetServerTransport::WaitingBytes() const {
  std::size_t bytes = 0;
  for (const auto& [id, connection] : peers_) bytes += connection.peer->totalWaitingData;
  return bytes;
}

void EnetServerTransport::Service(RoomServer& server, double now, std::uint32_t waitMs) {
  ENetEvent event;
  int got = enet_host_service(host_, &event, waitMs);
  while (got > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const PeerId id = nextPeer_++;
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        ConfigurePeer(*event.peer, options_);
        peers_[id] = Connection{event.peer, new Backlog};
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
        if (auto it = peers_.find(id); it != peers_.end()) {
          Forget(it);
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
  server.Update(now);
  enet_host_flush(host_);
  TrimHeap(now);
}

void EnetServerTransport::Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (packet == nullptr) return;
  Backlog& backlog = *it->second.backlog;
  packet->userData = &backlog;
  packet->freeCallback = &EnetServerTransport::PacketFreed;
  backlog.bytes += bytes.size();
  ++backlog.packets;
  // ENet holds sent and received packets to one limit; the server's own messages may be longer
  // than what it takes from clients.
  host_->maximumPacketSize = kMaxServerMessageBytes;
  const int sent = enet_peer_send(it->second.peer, static_cast<enet_uint8>(channel), packet);
  host_->maximumPacketSize = kMaxClientMessageBytes;
  if (sent != 0) enet_packet_destroy(packet);
}

void EnetServerTransport::PacketFreed(ENetPacket* packet) {
  auto* backlog = static_cast<Backlog*>(packet->userData);
  backlog->bytes -= packet->dataLength;
  if (--backlog->packets == 0 && backlog->forgotten) delete backlog;
}

std::size_t EnetServerTransport::QueuedBytes(PeerId peer) const {
  auto it = peers_.find(peer);
  return it == peers_.end() ? 0 : it->second.backlog->bytes;
}

void EnetServerTransport::Drop(PeerId peer, DropKind kind) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  const auto code = static_cast<enet_uint32>(EnetDisconnectCode::Dropped);
  // Later: what was queued for the client, such as a final answer, still goes out first.
  // Otherwise ENet throws the queue away and only the disconnect goes out.
  if (kind == DropKind::AfterQueued) enet_peer_disconnect_later(it->second.peer, code);
  else enet_peer_disconnect(it->second.peer, code);
  Forget(it);
}

void EnetServerTransport::Forget(std::map<PeerId, Connection>::iterator it) {
  Backlog* backlog = it->second.backlog;
  if (backlog->packets == 0) delete backlog;
  else backlog->forgotten = true;
  peers_.erase(it);
  peersLeft_ = true;
}

void EnetServerTransport::TrimHeap(double now) {
  if (!peersLeft_ || now - trimmedAt_ < 1.0) return;
  peersLeft_ = false;
  trimmedAt_ = now;
  malloc_trim(0);
}

}  // namespace chicane::rooms
