/*
 * Joins a client's transport to a games server in the same process. What the client sends goes
 * straight into the server, and what the server sends back queues in waiting_ until Poll hands it
 * over.
 */
#include "services/LocalGamesTransport.h"

namespace chicane::games {

LocalGamesTransport::LocalGamesTransport(const std::filesystem::path& storeFile)
    : store_(storeFile), server_(store_, *this, GamesLimits{}, nullptr) {}

void LocalGamesTransport::Open(double now) {
  // A connection still open is ended first, so its unread replies do not leak into the new one.
  Close();
  now_ = now;
  open_ = true;
  server_.OnConnect(kPlayer, "local", now);
  waiting_.push_back({rooms::TransportEvent::Kind::Connected, {}, {}});
}

void LocalGamesTransport::Close() {
  if (!open_) return;
  open_ = false;
  server_.OnDisconnect(kPlayer, "closed", now_);
  // Cleared after the server has been told, so anything it sends while disconnecting goes too.
  waiting_.clear();
}

void LocalGamesTransport::Send(rooms::Channel, std::span<const std::uint8_t> bytes) {
  if (!open_) return;
  server_.OnReceive(kPlayer, bytes, now_);
  // One player's requests, each kept at once, as the profile beside it keeps its writes.
  server_.Update(now_);
}

void LocalGamesTransport::Poll(double now, std::vector<rooms::TransportEvent>& events) {
  now_ = now;
  for (auto& e : waiting_) events.push_back(std::move(e));
  waiting_.clear();
}

void LocalGamesTransport::Send(rooms::PeerId, rooms::Channel, std::span<const std::uint8_t> bytes) {
  waiting_.push_back({rooms::TransportEvent::Kind::Received, {bytes.begin(), bytes.end()}, {}});
}

void LocalGamesTransport::Drop(rooms::PeerId, rooms::DropKind) {
  // The queue is kept, so replies sent before the drop still arrive ahead of the Disconnected
  // event.
  open_ = false;
  waiting_.push_back({rooms::TransportEvent::Kind::Disconnected, {}, "dropped by the games service"});
}

}  // namespace chicane::games
