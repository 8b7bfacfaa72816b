#include "rooms/EnetHosts.h"

#include <enet/enet.h>
#include <sys/socket.h>

namespace chicane::rooms {

namespace {

void DestroyAll(std::vector<ENetHost*>& hosts) {
  for (ENetHost* host : hosts) enet_host_destroy(host);
  hosts.clear();
}

// The port `address` names, or the free one the system picks for port 0; 0 when it is in use.
// The socket that asks has no SO_REUSEPORT, so any socket already on the port refuses it: a
// port of another program, or of another server's group of hosts, is not shared by accident.
[[nodiscard]] enet_uint16 FreePort(const ENetAddress& address) {
  const ENetSocket probe = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (probe == ENET_SOCKET_NULL) return 0;
  ENetAddress bound{};
  const bool free = enet_socket_bind(probe, &address) == 0 && enet_socket_get_address(probe, &bound) == 0;
  enet_socket_destroy(probe);
  return free ? bound.port : 0;
}

}  // namespace

std::vector<ENetHost*> MakeEnetHosts(const ENetAddress& address, std::size_t count, std::size_t peers,
                                     std::size_t channels) {
  std::vector<ENetHost*> hosts;
  if (count <= 1) {
    if (ENetHost* host = enet_host_create(&address, peers, channels, 0, 0)) hosts.push_back(host);
    return hosts;
  }
  ENetAddress shared = address;
  shared.port = FreePort(address);
  if (shared.port == 0) return hosts;
  for (std::size_t i = 0; i < count; ++i) {
    // Unbound, so that the option is on the socket before it takes the port.
    ENetHost* host = enet_host_create(nullptr, peers, channels, 0, 0);
    if (host == nullptr) {
      DestroyAll(hosts);
      return hosts;
    }
    hosts.push_back(host);
    const int on = 1;
    if (setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
        enet_socket_bind(host->socket, &shared) != 0 || enet_socket_get_address(host->socket, &host->address) != 0) {
      DestroyAll(hosts);
      return hosts;
    }
  }
  return hosts;
}

}  // namespace chicane::rooms
