#pragma once

#include "rooms/ClientTransport.h"
#include "rooms/ServerOutput.h"

namespace chicane::rooms {

class LoopbackHub;

// A client's end of the in-process transport, handed out by LoopbackHub::NewTransport.
class LoopbackClientTransport final : public ClientTransport {
 public:
  explicit LoopbackClientTransport(LoopbackHub& hub) : hub_(hub) {}
  ~LoopbackClientTransport() override;

  void Open(double now) override;
  void Close() override;
  void Send(Channel channel, std::span<const std::uint8_t> bytes) override;
  void Poll(double now, std::vector<TransportEvent>& events) override;

 private:
  LoopbackHub& hub_;
  PeerId peer_ = kNoPeer;
  bool announced_ = false;  // Connected reported for the current link
};

}  // namespace chicane::rooms
