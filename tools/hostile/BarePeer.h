#pragma once
// One connection to the room server that speaks the wire protocol by hand: it sends what it
// is told, forged fields and all, and keeps what the server sends. Single-threaded.

#include <cstdint>
#include <deque>
#include <span>
#include <string>

#include "rooms/Protocol.h"

struct _ENetHost;
struct _ENetPeer;

namespace chicane::hostile {

class BarePeer {
 public:
  // Starts connecting to `host`:`port`; Service moves it on.
  BarePeer(const std::string& host, std::uint16_t port);
  ~BarePeer();
  BarePeer(const BarePeer&) = delete;
  BarePeer& operator=(const BarePeer&) = delete;

  // Handles what arrived; messages that decode are kept in order.
  void Service();
  [[nodiscard]] bool Connected() const { return connected_; }
  // The connection ended, or never came.
  [[nodiscard]] bool Lost() const { return lost_; }
  [[nodiscard]] std::deque<rooms::Message>& Inbox() { return inbox_; }
  // Messages received since the connection came up, kept or not.
  [[nodiscard]] std::uint64_t ReceivedCount() const { return received_; }

  // False when the message does not encode or the connection does not take it.
  bool Send(const rooms::Message& message);
  bool SendBytes(rooms::Channel channel, std::span<const std::uint8_t> bytes);
  // Stop keeping received messages: a peer that only loads the server does not read them.
  void DiscardInbox(bool discard) { discard_ = discard; }

 private:
  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  bool lost_ = false;
  bool discard_ = false;
  std::uint64_t received_ = 0;
  std::deque<rooms::Message> inbox_;
};

}  // namespace chicane::hostile
