#include "rooms/SocketBuffers.h"

#include <enet/enet.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>

namespace chicane::rooms {

namespace {

[[nodiscard]] std::size_t ReadCap(const char* path) {
  std::ifstream in(path);
  std::size_t value = 0;
  return in >> value ? value : 0;
}

// ENet reads back only a few options, so the socket is asked directly.
[[nodiscard]] std::size_t Current(ENetSocket socket, int option) {
  int value = 0;
  socklen_t size = sizeof value;
  return getsockopt(socket, SOL_SOCKET, option, &value, &size) == 0 && value > 0 ? static_cast<std::size_t>(value) : 0;
}

void Ask(ENetSocket socket, int option, std::size_t bytes, std::size_t cap) {
  const int wanted = static_cast<int>(std::min<std::size_t>(cap > 0 ? std::min(bytes, cap) : bytes, 1 << 30));
  // The kernel reports twice what was asked; asking for less than the socket has would shrink it.
  if (static_cast<std::size_t>(wanted) > Current(socket, option) / 2)
    setsockopt(socket, SOL_SOCKET, option, &wanted, sizeof wanted);
}

}  // namespace

SocketBuffers RaiseSocketBuffers(ENetHost& host, std::size_t bytes) {
  SocketBuffers out;
  out.receiveCap = ReadCap("/proc/sys/net/core/rmem_max");
  out.sendCap = ReadCap("/proc/sys/net/core/wmem_max");
  Ask(host.socket, SO_RCVBUF, bytes, out.receiveCap);
  Ask(host.socket, SO_SNDBUF, bytes, out.sendCap);
  out.receiveBytes = Current(host.socket, SO_RCVBUF);
  out.sendBytes = Current(host.socket, SO_SNDBUF);
  return out;
}

}  // namespace chicane::rooms
