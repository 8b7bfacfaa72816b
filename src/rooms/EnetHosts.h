#pragma once
// ENet hosts that share one UDP port. One host takes at most 4095 peers; past that, several
// sockets bound with SO_REUSEPORT split the clients: the kernel picks a socket by a hash of
// the sender's address and port, so each client stays with one host.

#include <cstddef>
#include <vector>

struct _ENetAddress;
struct _ENetHost;

namespace chicane::rooms {

// `count` hosts of `peers` peers each on `address` (port 0: a free one, the same for all).
// Empty when the port is in use or a host cannot be made; a single host is bound as ENet binds
// it, without SO_REUSEPORT.
[[nodiscard]] std::vector<_ENetHost*> MakeEnetHosts(const _ENetAddress& address, std::size_t count, std::size_t peers,
                                                    std::size_t channels);

}  // namespace chicane::rooms
