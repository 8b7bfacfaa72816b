#pragma once
// The socket buffers of a busy ENet host. ENet asks for 256 KiB each way, which a server with a
// thousand rooms fills in a few milliseconds of delay: the kernel then drops datagrams before
// the server ever sees them, while its CPU is still idle.

#include <cstddef>

struct _ENetHost;

namespace chicane::rooms {

// 4 MiB each way: a few hundred milliseconds of a thousand rooms' car states.
inline constexpr std::size_t kServerSocketBufferBytes = 4 * 1024 * 1024;

struct SocketBuffers {
  std::size_t receiveBytes = 0;  // as the kernel reports them (Linux counts its overhead in)
  std::size_t sendBytes = 0;
  std::size_t receiveCap = 0;  // net.core.rmem_max, or 0 when unreadable
  std::size_t sendCap = 0;     // net.core.wmem_max, or 0 when unreadable
};

// Asks for `bytes` each way, or the system's cap when that is lower, and keeps what ENet set
// when the system refuses; returns what the socket has then.
SocketBuffers RaiseSocketBuffers(_ENetHost& host, std::size_t bytes);

}  // namespace chicane::rooms
