#include "rooms/EnetServerTransport.h"

#include <enet/enet.h>
#include <malloc.h>

#include <algorithm>
#include <new>
#include <tuple>

#include "rooms/EnetDisconnectCode.h"
#include "rooms/EnetHosts.h"
#include "rooms/Text.h"

namespace chicane::rooms {

namespace {

// Bytes ENet may hold for one client before they are read: packets waiting behind a missing
// reliable one, fragments of one being put together. Each is at most a client message.
constexpr std::size_t kMaxWaitingBytesPerClient = 64 * kMaxClientMessageBytes;

// Fanouts of messages up to this long are kept for reuse: a car's state and the server's short
// answers fit. Up to kMostSpareFanouts of them: two ticks of car states at the most rooms.
constexpr std::size_t kSpareFanoutBytes = 64;
constexpr std::size_t kMostSpareFanouts = 1 << 13;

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
                                                                 std::string& error, std::size_t sockets) {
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
  sockets = std::max(sockets, (maxPeers + kMostPeersPerHost - 1) / kMostPeersPerHost);
  // Each host has room for every client, however unevenly the kernel spreads them.
  std::vector<ENetHost*> hosts = MakeEnetHosts(address, sockets, std::min(maxPeers, kMostPeersPerHost), kEnetChannels);
  if (hosts.empty()) {
    error = Cat("cannot bind UDP port ", port);
    return nullptr;
  }
  for (ENetHost* made : hosts) {
    // A longer packet is refused at its first fragment, before ENet sets memory aside for it.
    made->maximumPacketSize = kMaxClientMessageBytes;
    made->maximumWaitingData = kMaxWaitingBytesPerClient;
  }
  return std::unique_ptr<EnetServerTransport>(new EnetServerTransport(std::move(hosts), maxPeers, options));
}

EnetServerTransport::EnetServerTransport(std::vector<ENetHost*> hosts, std::size_t maxPeers, EnetOptions options)
    : hosts_(std::move(hosts)), maxPeers_(maxPeers), options_(options) {
  for (ENetHost* host : hosts_) {
    buffers_ = RaiseSocketBuffers(*host, kServerSocketBufferBytes);
    firstSlots_.push_back(slots_.size());
    slots_.resize(slots_.size() + host->peerCount);
  }
}

EnetServerTransport::~EnetServerTransport() {
  for (Connection& connection : slots_)
    if (connection.id != 0)
      enet_peer_disconnect_now(connection.peer, static_cast<enet_uint32>(EnetDisconnectCode::Goodbye));
  // Frees every packet still held, while the slots they are counted in are still there.
  for (ENetHost* host : hosts_) {
    enet_host_flush(host);
    enet_host_destroy(host);
  }
  for (Fanout* fanout : spareFanouts_) ::operator delete(fanout);
}

std::uint16_t EnetServerTransport::Port() const { return hosts_.front()->address.port; }

UdpTraffic EnetServerTransport::Traffic() const {
  UdpTraffic sum;
  for (const ENetHost* host : hosts_) sum = sum + TrafficOf(*host);
  return sum;
}

std::vector<std::size_t> EnetServerTransport::ConnectionsBySocket() const {
  std::vector<std::size_t> counts;
  for (std::size_t h = 0; h < hosts_.size(); ++h) {
    const auto first = slots_.begin() + static_cast<std::ptrdiff_t>(firstSlots_[h]);
    counts.push_back(static_cast<std::size_t>(std::count_if(
        first, first + static_cast<std::ptrdiff_t>(hosts_[h]->peerCount), [](const Connection& c) { return c.id != 0; })));
  }
  return counts;
}

std::size_t EnetServerTransport::WaitingBytes() const {
  std::size_t bytes = 0;
  for (const Connection& connection : slots_)
    if (connection.id != 0) bytes += connection.peer->totalWaitingData;
  return bytes;
}

void EnetServerTransport::Service(ServerInput& server, double now, std::uint32_t waitMs) {
  Wait(waitMs);
  for (std::size_t h = 0; h < hosts_.size(); ++h) ServiceHost(h, server, now);
  server.Update(now);
  for (ENetHost* host : hosts_) enet_host_flush(host);
  TrimHeap(now);
}

void EnetServerTransport::Wait(std::uint32_t waitMs) {
  polled_.clear();
  for (const ENetHost* host : hosts_) polled_.push_back({host->socket, POLLIN, 0});
  poll(polled_.data(), polled_.size(), static_cast<int>(waitMs));
}

void EnetServerTransport::ServiceHost(std::size_t index, ServerInput& server, double now) {
  ENetHost* host = hosts_[index];
  ENetEvent event;
  int got = enet_host_service(host, &event, 0);
  while (got > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        if (connections_ >= maxPeers_) {
          // Every host has room for all clients, so the bound over all of them is kept here.
          event.peer->data = nullptr;
          enet_peer_disconnect(event.peer, static_cast<enet_uint32>(EnetDisconnectCode::Full));
          break;
        }
        const auto slot = static_cast<PeerId>(firstSlots_[index] + static_cast<std::size_t>(event.peer - host->peers));
        const PeerId id = nextSerial_++ << kSlotBits | slot;
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        ConfigurePeer(*event.peer, options_);
        slots_[slot] = Connection{id, event.peer};
        ++connections_;
        server.OnConnect(id, AddressText(event.peer->address), now);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = IdOf(event.peer);
        // Packets of a dropped client that were already on their way are not read.
        if (Find(id) != nullptr) server.OnReceive(id, {event.packet->data, event.packet->dataLength}, now);
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = IdOf(event.peer);
        if (Connection* connection = Find(id)) {
          Forget(*connection);
          const bool goodbye = event.data == static_cast<enet_uint32>(EnetDisconnectCode::Goodbye);
          server.OnDisconnect(id, goodbye ? "goodbye" : "timed out", now);
        }
        event.peer->data = nullptr;
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    got = enet_host_check_events(host, &event);
  }
}

EnetServerTransport::Connection* EnetServerTransport::Find(PeerId id) {
  const std::size_t slot = id & ((PeerId{1} << kSlotBits) - 1);
  return id != 0 && slot < slots_.size() && slots_[slot].id == id ? &slots_[slot] : nullptr;
}

const EnetServerTransport::Connection* EnetServerTransport::Find(PeerId id) const {
  return const_cast<EnetServerTransport*>(this)->Find(id);
}

void EnetServerTransport::Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) {
  SendShared({&peer, 1}, channel, bytes);
}

void EnetServerTransport::SendToEach(std::span<const PeerId> peers, Channel channel,
                                     std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kMost = std::tuple_size_v<decltype(Fanout::peers)>;
  for (std::size_t first = 0; first < peers.size(); first += kMost)
    SendShared(peers.subspan(first, std::min(kMost, peers.size() - first)), channel, bytes);
}

void EnetServerTransport::SendShared(std::span<const PeerId> peers, Channel channel,
                                     std::span<const std::uint8_t> bytes) {
  std::array<Connection*, std::tuple_size_v<decltype(Fanout::peers)>> to{};
  std::size_t count = 0;
  for (PeerId id : peers)
    if (Connection* connection = Find(id)) to[count++] = connection;
  if (count == 0) return;
  const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  Fanout* fanout = MakeFanout(bytes);
  ENetPacket* packet = enet_packet_create(fanout->Bytes(), bytes.size(), flags | ENET_PACKET_FLAG_NO_ALLOCATE);
  if (packet == nullptr) {
    FreeFanout(fanout);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    to[i]->queuedBytes += bytes.size();
    fanout->peers[fanout->count++] = to[i]->id;
  }
  packet->userData = fanout;
  packet->freeCallback = &EnetServerTransport::PacketFreed;
  // ENet holds sent and received packets to one limit; the server's own messages may be longer
  // than what it takes from clients.
  for (std::size_t i = 0; i < count; ++i) {
    ENetHost& host = *to[i]->peer->host;
    host.maximumPacketSize = kMaxServerMessageBytes;
    enet_peer_send(to[i]->peer, static_cast<enet_uint8>(channel), packet);
    host.maximumPacketSize = kMaxClientMessageBytes;
  }
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetServerTransport::PacketFreed(ENetPacket* packet) {
  auto* fanout = static_cast<Fanout*>(packet->userData);
  EnetServerTransport& transport = *fanout->transport;
  for (std::size_t i = 0; i < fanout->count; ++i)
    if (Connection* connection = transport.Find(fanout->peers[i])) connection->queuedBytes -= packet->dataLength;
  // ENet frees the packet itself after this, but not the bytes it was only lent.
  transport.FreeFanout(fanout);
}

EnetServerTransport::Fanout* EnetServerTransport::MakeFanout(std::span<const std::uint8_t> bytes) {
  Fanout* fanout = nullptr;
  if (bytes.size() <= kSpareFanoutBytes && !spareFanouts_.empty()) {
    fanout = spareFanouts_.back();
    spareFanouts_.pop_back();
  } else {
    const std::size_t capacity = std::max(bytes.size(), kSpareFanoutBytes);
    fanout = new (::operator new(sizeof(Fanout) + capacity)) Fanout;
    fanout->transport = this;
    fanout->capacity = capacity;
  }
  fanout->count = 0;
  std::copy(bytes.begin(), bytes.end(), fanout->Bytes());
  return fanout;
}

void EnetServerTransport::FreeFanout(Fanout* fanout) {
  if (fanout->capacity == kSpareFanoutBytes && spareFanouts_.size() < kMostSpareFanouts) {
    spareFanouts_.push_back(fanout);
    return;
  }
  fanout->~Fanout();
  ::operator delete(fanout);
}

std::size_t EnetServerTransport::QueuedBytes(PeerId peer) const {
  const Connection* connection = Find(peer);
  return connection == nullptr ? 0 : connection->queuedBytes;
}

void EnetServerTransport::Drop(PeerId peer, DropKind kind) {
  Connection* connection = Find(peer);
  if (connection == nullptr) return;
  const auto code = static_cast<enet_uint32>(EnetDisconnectCode::Dropped);
  // Later: what was queued for the client, such as a final answer, still goes out first.
  // Otherwise ENet throws the queue away and only the disconnect goes out.
  if (kind == DropKind::AfterQueued) enet_peer_disconnect_later(connection->peer, code);
  else enet_peer_disconnect(connection->peer, code);
  Forget(*connection);
}

void EnetServerTransport::Forget(Connection& connection) {
  connection = Connection{};
  --connections_;
  peersLeft_ = true;
}

void EnetServerTransport::TrimHeap(double now) {
  if (!peersLeft_ || now - trimmedAt_ < 1.0) return;
  peersLeft_ = false;
  trimmedAt_ = now;
  malloc_trim(0);
}

}  // namespace chicane::rooms
