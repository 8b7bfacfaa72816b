/*
 * Simulates a network in memory: packets wait in two queues per link, sorted by due time, until
 * the hub's clock reaches them. Step moves the clock, feeds due client packets to the server and
 * retires closed links; the server answers through Send and Drop, and clients collect the answers
 * by polling. A link ends in Step when its client closed it, or in ClientPoll once a server drop
 * has been reported.
 */
#include "rooms/LoopbackHub.h"

#include <algorithm>

#include "rooms/LoopbackClientTransport.h"
#include "rooms/Text.h"

namespace chicane::rooms {

LoopbackHub::LoopbackHub(LoopbackOptions options, ServerLimits limits, RoomServer::LogSink log)
    : options_(options), server_(*this, limits, std::move(log)), random_(options.seed) {}

std::unique_ptr<ClientTransport> LoopbackHub::NewTransport() {
  return std::make_unique<LoopbackClientTransport>(*this);
}

void LoopbackHub::Step(double now) {
  // Set before the server runs, because its replies come back through Send, which counts their
  // delay from now_.
  now_ = now;
  struct Due {
    Key key;
    PeerId peer;
  };
  std::vector<Due> due;
  for (auto& [peer, link] : links_) {
    if (!link.serverKnows && !link.serverDropped) {
      link.serverKnows = true;
      server_.OnConnect(peer, Cat("loopback:", peer), now);
    }
    for (const auto& [key, bytes] : link.toServer.packets) {
      if (key.first > now) break;
      due.push_back({key, peer});
    }
  }
  // Across links too, what was sent first arrives first.
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.key < b.key; });
  for (const Due& d : due) {
    auto link = links_.find(d.peer);
    // The server may drop a peer while handling an earlier packet, and the rest of that peer's
    // packets are then skipped.
    if (link == links_.end() || link->second.serverDropped) continue;
    auto packet = link->second.toServer.packets.extract(d.key);
    link->second.toServer.bytes -= packet.mapped().size();
    server_.OnReceive(d.peer, packet.mapped(), now);
  }
  // Closed links go only after delivery, so packets already due at the close reach the server
  // before OnDisconnect.
  for (auto it = links_.begin(); it != links_.end();) {
    Link& link = it->second;
    if (link.clientClosed) {
      if (!link.serverDropped) server_.OnDisconnect(it->first, "goodbye", now);
      it = links_.erase(it);
    } else {
      ++it;
    }
  }
  server_.Update(now);
}

void LoopbackHub::Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) {
  auto it = links_.find(peer);
  if (it == links_.end() || it->second.clientClosed || it->second.serverDropped) return;
  Enqueue(it->second.toClient, channel, bytes, now_);
}

void LoopbackHub::Drop(PeerId peer, DropKind kind) {
  auto it = links_.find(peer);
  if (it == links_.end()) return;
  // Only marked here, so links_ can be iterated while the server drops peers, and the client can
  // still collect queued packets.
  it->second.serverDropped = true;
  if (kind == DropKind::Discard) {
    it->second.toClient.packets.clear();
    it->second.toClient.bytes = 0;
  }
}

std::size_t LoopbackHub::QueuedBytes(PeerId peer) const {
  auto it = links_.find(peer);
  return it == links_.end() ? 0 : it->second.toClient.bytes;
}

PeerId LoopbackHub::OpenLink() {
  const PeerId peer = nextPeer_++;
  links_[peer];
  return peer;
}

void LoopbackHub::CloseLink(PeerId peer) {
  auto it = links_.find(peer);
  if (it == links_.end()) return;
  it->second.clientClosed = true;
  it->second.toClient.packets.clear();
  it->second.toClient.bytes = 0;
  // Unsent packets go with the connection, as they would with a socket closed at once.
  Direction& toServer = it->second.toServer;
  // With now_ at 5, a packet due at 5.1 is removed, while one due at 5 stays for the next Step.
  std::erase_if(toServer.packets, [&](const auto& kv) {
    const bool unsent = kv.first.first > now_;
    if (unsent) toServer.bytes -= kv.second.size();
    return unsent;
  });
}

void LoopbackHub::ClientSend(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) {
  auto it = links_.find(peer);
  if (it == links_.end() || it->second.clientClosed || it->second.serverDropped) return;
  Enqueue(it->second.toServer, channel, bytes, now_);
}

void LoopbackHub::ClientPoll(PeerId peer, std::vector<TransportEvent>& events) {
  auto it = links_.find(peer);
  if (it == links_.end()) return;
  Link& link = it->second;
  auto& packets = link.toClient.packets;
  while (!packets.empty() && packets.begin()->first.first <= now_) {
    auto node = packets.extract(packets.begin());
    link.toClient.bytes -= node.mapped().size();
    events.push_back({TransportEvent::Kind::Received, std::move(node.mapped()), {}});
  }
  // Disconnected waits for the queue to empty, including packets not yet due.
  if (link.serverDropped && packets.empty()) {
    events.push_back({TransportEvent::Kind::Disconnected, {}, "dropped by the server"});
    links_.erase(it);
  }
}

void LoopbackHub::Enqueue(Direction& direction, Channel channel, std::span<const std::uint8_t> bytes,
                          double now) {
  const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  if (channel == Channel::Reliable) {
    // A reliable packet is never due before its predecessor, even if the clock steps back: after
    // 2.05, one sent at 1.9 with delay 0.1 is also due at 2.05, and nextOrder_ keeps them in
    // order.
    const double due = std::max(direction.lastReliableDue, now + options_.minDelay);
    direction.lastReliableDue = due;
    direction.packets.emplace(Key{due, nextOrder_++}, copy);
    direction.bytes += copy.size();
    return;
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Draws lie in [0, 1), so a rate of 0 loses nothing and 1 loses everything.
  if (unit(random_) < options_.lossRate) return;
  const int copies = unit(random_) < options_.duplicateRate ? 2 : 1;
  std::uniform_real_distribution<double> delay(options_.minDelay, std::max(options_.minDelay, options_.maxDelay));
  // Each copy draws its own delay, so a duplicate may arrive well apart from its twin.
  for (int i = 0; i < copies; ++i) {
    direction.packets.emplace(Key{now + delay(random_), nextOrder_++}, copy);
    direction.bytes += copy.size();
  }
}

}  // namespace chicane::rooms
