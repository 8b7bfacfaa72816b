#include "BarePeer.h"

#include <enet/enet.h>

#include <vector>

#include "rooms/Codec.h"
#include "rooms/EnetDisconnectCode.h"

namespace chicane::hostile {

namespace {
constexpr std::size_t kChannels = 2;
}  // namespace

BarePeer::BarePeer(const std::string& host, std::uint16_t port) {
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    lost_ = true;
    return;
  }
  address.port = port;
  // ENet's own packet limit, not the protocol's: this peer sends what a real client never would.
  host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (host_ != nullptr) peer_ = enet_host_connect(host_, &address, kChannels, 0);
  if (peer_ == nullptr) lost_ = true;
}

BarePeer::~BarePeer() {
  if (host_ == nullptr) return;
  if (connected_) {
    enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(rooms::EnetDisconnectCode::Goodbye));
    enet_host_flush(host_);
  }
  enet_host_destroy(host_);
}

void BarePeer::Service() {
  if (host_ == nullptr || lost_) return;
  ENetEvent event;
  while (enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        connected_ = true;
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        ++received_;
        rooms::Message message;
        if (!discard_ &&
            rooms::Decode({event.packet->data, event.packet->dataLength}, rooms::kMaxServerMessageBytes, message) ==
                rooms::DecodeError::None)
          inbox_.push_back(std::move(message));
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        connected_ = false;
        lost_ = true;
        return;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

bool BarePeer::Send(const rooms::Message& message) {
  std::vector<std::uint8_t> bytes;
  if (!rooms::Encode(message, bytes)) return false;
  return SendBytes(rooms::kMessageTable[message.index()].channel, bytes);
}

bool BarePeer::SendBytes(rooms::Channel channel, std::span<const std::uint8_t> bytes) {
  if (!connected_) return false;
  const enet_uint32 flags = channel == rooms::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  enet_host_flush(host_);
  return true;
}

}  // namespace chicane::hostile
