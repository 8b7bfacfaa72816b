/*
 * Passes one client's traffic to the hub under the peer number from its latest Open. The first
 * Poll after an Open reports Connected itself, before whatever the hub has to deliver.
 */
#include "rooms/LoopbackClientTransport.h"

#include "rooms/LoopbackHub.h"

namespace chicane::rooms {

LoopbackClientTransport::~LoopbackClientTransport() { Close(); }

void LoopbackClientTransport::Open(double) {
  Close();
  peer_ = hub_.OpenLink();
  announced_ = false;
}

void LoopbackClientTransport::Close() {
  if (peer_ == kNoPeer) return;
  hub_.CloseLink(peer_);
  peer_ = kNoPeer;
}

void LoopbackClientTransport::Send(Channel channel, std::span<const std::uint8_t> bytes) {
  if (peer_ != kNoPeer) hub_.ClientSend(peer_, channel, bytes);
}

void LoopbackClientTransport::Poll(double, std::vector<TransportEvent>& events) {
  if (peer_ == kNoPeer) return;
  if (!announced_) {
    announced_ = true;
    events.push_back({TransportEvent::Kind::Connected, {}, {}});
  }
  hub_.ClientPoll(peer_, events);
  // The hub erases the link once it reports Disconnected; forgetting the number makes Send and
  // Poll do nothing until the next Open.
  if (!hub_.HasLink(peer_)) peer_ = kNoPeer;
}

}  // namespace chicane::rooms
