#pragma once

#include <cstdint>
#include <string>

#include "rooms/ClientTransport.h"
#include "rooms/EnetOptions.h"

struct _ENetHost;
struct _ENetPeer;

namespace chicane::rooms {

// A client's ENet connection to `host`:`port`. Polling never blocks; every send is flushed at
// once, so a message leaves in the frame that wrote it.
class EnetClientTransport final : public ClientTransport {
 public:
  EnetClientTransport(std::string host, std::uint16_t port, EnetOptions options = {});
  ~EnetClientTransport() override;
  EnetClientTransport(const EnetClientTransport&) = delete;
  EnetClientTransport& operator=(const EnetClientTransport&) = delete;

  void Open(double now) override;
  void Close() override;
  void Send(Channel channel, std::span<const std::uint8_t> bytes) override;
  void Poll(double now, std::vector<TransportEvent>& events) override;

 private:
  void Release();

  std::string hostName_;
  std::uint16_t port_;
  EnetOptions options_;
  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  bool failedToStart_ = false;  // Open could not make a host; Poll reports it
  bool connected_ = false;
};

}  // namespace chicane::rooms
