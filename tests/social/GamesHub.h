#pragma once
// One games service in memory and the connections to it, each stepped when its Device polls:
// the service's real rules and protocol without a network, for tests that play a few players
// and hostile connections against one service.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rooms/ClientTransport.h"
#include "rooms/ServerOutput.h"
#include "services/GamesServer.h"
#include "services/GamesStore.h"

namespace chicane::test {

class GamesHub final : private rooms::ServerOutput {
 public:
  explicit GamesHub(games::GamesLimits limits = {})
      : server(store, *this, limits, [this](std::string_view line) { log.emplace_back(line); }) {}

  games::GamesStore store{":memory:"};
  games::GamesServer server;
  std::vector<std::string> log;
  double now = 0;  // the service's clock, seconds; tests move it

  // A connection that opens when its owner opens it, as an ENet one does.
  [[nodiscard]] std::unique_ptr<rooms::ClientTransport> NewTransport() { return std::make_unique<Link>(*this); }

  // A raw connection, for hostile bytes: its replies and whether the service dropped it.
  struct Raw {
    rooms::PeerId peer = 0;
    std::vector<std::vector<std::uint8_t>> replies;
    bool dropped = false;
  };
  Raw& Connect() {
    Raw& raw = raws_[nextPeer_];
    raw.peer = nextPeer_++;
    server.OnConnect(raw.peer, "hostile", now);
    return raw;
  }
  void Send(Raw& raw, std::span<const std::uint8_t> bytes) { server.OnReceive(raw.peer, bytes, now); }
  void Send(Raw& raw, const games::Request& request) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(games::Encode(request, bytes));
    Send(raw, bytes);
  }
  // The last reply that `raw` received, decoded.
  [[nodiscard]] static games::Reply LastReply(const Raw& raw) {
    games::Reply reply;
    EXPECT_FALSE(raw.replies.empty());
    if (!raw.replies.empty()) {
      EXPECT_TRUE(games::Decode(raw.replies.back(), reply));
    }
    return reply;
  }

 private:
  class Link final : public rooms::ClientTransport {
   public:
    explicit Link(GamesHub& hub) : hub_(hub) {}
    ~Link() override { Close(); }
    void Open(double) override {
      Close();
      peer_ = hub_.nextPeer_++;
      hub_.links_[peer_] = this;
      hub_.server.OnConnect(peer_, "test", hub_.now);
      waiting_.push_back({rooms::TransportEvent::Kind::Connected, {}, {}});
    }
    void Close() override {
      if (peer_ == 0) return;
      hub_.links_.erase(peer_);
      hub_.server.OnDisconnect(peer_, "closed", hub_.now);
      peer_ = 0;
    }
    void Send(rooms::Channel, std::span<const std::uint8_t> bytes) override {
      if (peer_ != 0) hub_.server.OnReceive(peer_, bytes, hub_.now);
    }
    void Poll(double, std::vector<rooms::TransportEvent>& events) override {
      for (auto& e : waiting_) events.push_back(std::move(e));
      waiting_.clear();
    }
    void Deliver(rooms::TransportEvent event) { waiting_.push_back(std::move(event)); }
    void Forget() { peer_ = 0; }

   private:
    GamesHub& hub_;
    rooms::PeerId peer_ = 0;
    std::vector<rooms::TransportEvent> waiting_;
  };

  void Send(rooms::PeerId peer, rooms::Channel, std::span<const std::uint8_t> bytes) override {
    if (auto it = links_.find(peer); it != links_.end()) {
      it->second->Deliver({rooms::TransportEvent::Kind::Received, {bytes.begin(), bytes.end()}, {}});
    } else if (auto raw = raws_.find(peer); raw != raws_.end()) {
      raw->second.replies.emplace_back(bytes.begin(), bytes.end());
    }
  }
  void Drop(rooms::PeerId peer, rooms::DropKind) override {
    if (auto it = links_.find(peer); it != links_.end()) {
      it->second->Deliver({rooms::TransportEvent::Kind::Disconnected, {}, "dropped"});
      it->second->Forget();
      links_.erase(it);
    } else if (auto raw = raws_.find(peer); raw != raws_.end()) {
      raw->second.dropped = true;
    }
  }
  [[nodiscard]] std::size_t QueuedBytes(rooms::PeerId) const override { return 0; }

  std::map<rooms::PeerId, Link*> links_;
  std::map<rooms::PeerId, Raw> raws_;
  rooms::PeerId nextPeer_ = 1;
};

}  // namespace chicane::test
