/*
 * Runs one ENet host with a single peer as the client's connection. Open only starts the attempt;
 * Poll later turns ENet's events into transport events and sets connected_, without which Send
 * drops its message. The host and peer are given up together in Release, so after a disconnect
 * there is nothing to service until the next Open. A failure inside Open is kept in failedToStart_
 * for the next Poll, so callers learn of it the same way as of a lost connection.
 */
#include "rooms/EnetClientTransport.h"

#include <enet/enet.h>

#include <chrono>

#include "rooms/EnetDisconnectCode.h"
#include "rooms/Protocol.h"

namespace chicane::rooms {

namespace {

constexpr auto kGoodbyeWait = std::chrono::milliseconds(500);
constexpr enet_uint32 kGoodbyeStepMs = 10;

// Why the connection ended, from whether it was ever up and the data word of the disconnect.
const char* DisconnectReason(bool connected, enet_uint32 data) {
  if (!connected) return "could not connect";
  switch (static_cast<EnetDisconnectCode>(data)) {
    case EnetDisconnectCode::Dropped: return "dropped by the server";
    case EnetDisconnectCode::Goodbye: return "the server closed the connection";
    case EnetDisconnectCode::Full: return "the server is full";
    // A time-out and a code this enum does not name end in the same text.
    case EnetDisconnectCode::TimedOut: break;
  }
  return "connection lost";
}

}  // namespace

EnetClientTransport::EnetClientTransport(std::string host, std::uint16_t port, EnetOptions options)
    : hostName_(std::move(host)), port_(port), options_(options) {}

EnetClientTransport::~EnetClientTransport() { Close(); }

void EnetClientTransport::Open(double) {
  Close();
  // Set before the first step that can fail, so each early return leaves the failure for Poll to
  // report. Close clears the flag, so it has to run before this.
  failedToStart_ = true;
  if (enet_initialize() != 0) return;
  ENetAddress address{};
  if (enet_address_set_host(&address, hostName_.c_str()) != 0) return;
  address.port = port_;
  host_ = enet_host_create(nullptr, 1, kEnetChannels, 0, 0);
  if (host_ == nullptr) return;
  // No server message is longer; a longer packet is refused before it is put together.
  host_->maximumPacketSize = kMaxServerMessageBytes;
  peer_ = enet_host_connect(host_, &address, kEnetChannels, 0);
  if (peer_ == nullptr) {
    Release();
    return;
  }
  // ConfigurePeer runs only once the connection is up, so the time-outs are set here too, to
  // govern the attempt itself.
  enet_peer_timeout(peer_, 0, options_.timeoutMinMs, options_.timeoutMaxMs);
  failedToStart_ = false;
  enet_host_flush(host_);
}

void EnetClientTransport::Close() {
  if (peer_ != nullptr && connected_) {
    // A graceful goodbye goes after what is still unacknowledged, so a player's last calls (a
    // result the master has just given, then quits) are not lost with the connection. A
    // server that does not answer in time gets the hard goodbye.
    enet_peer_disconnect(peer_, static_cast<enet_uint32>(EnetDisconnectCode::Goodbye));
    bool closed = false;
    ENetEvent event;
    for (const auto end = std::chrono::steady_clock::now() + kGoodbyeWait;
         !closed && std::chrono::steady_clock::now() < end;) {
      if (enet_host_service(host_, &event, kGoodbyeStepMs) <= 0) continue;
      // Messages that arrive during the goodbye reach no caller, but their packets still have to
      // be freed here.
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      closed = event.type == ENET_EVENT_TYPE_DISCONNECT;
    }
    if (!closed) {
      enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(EnetDisconnectCode::Goodbye));
      enet_host_flush(host_);
    }
  }
  Release();
  failedToStart_ = false;
}

void EnetClientTransport::Release() {
  // Destroying the host frees its peers as well, so peer_ only needs clearing.
  if (host_ != nullptr) enet_host_destroy(host_);
  host_ = nullptr;
  peer_ = nullptr;
  connected_ = false;
}

void EnetClientTransport::Send(Channel channel, std::span<const std::uint8_t> bytes) {
  if (peer_ == nullptr || !connected_) return;
  const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  // ENet takes over the packet only when the send succeeds; after a failure it is still the
  // caller's to free.
  if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) != 0) {
    enet_packet_destroy(packet);
    return;
  }
  enet_host_flush(host_);
}

void EnetClientTransport::Poll(double, std::vector<TransportEvent>& events) {
  if (failedToStart_) {
    failedToStart_ = false;
    events.push_back({TransportEvent::Kind::Disconnected, {}, "could not start a connection"});
    return;
  }
  if (host_ == nullptr) return;
  ENetEvent event;
  // The host is tested again on each round because a disconnect event releases it inside the loop.
  while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        ConfigurePeer(*peer_, options_);
        connected_ = true;
        events.push_back({TransportEvent::Kind::Connected, {}, {}});
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        events.push_back({TransportEvent::Kind::Received,
                          {event.packet->data, event.packet->data + event.packet->dataLength}, {}});
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // The reason is worked out before Release clears connected_; afterwards a lost connection
        // would read as one that never came up.
        events.push_back({TransportEvent::Kind::Disconnected, {}, DisconnectReason(connected_, event.data)});
        Release();
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

}  // namespace chicane::rooms
