#include "GarbageSender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <vector>

namespace chicane::hostile {

std::uint64_t SendGarbage(const std::string& host, std::uint16_t port, std::uint64_t count, std::uint64_t seed) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return 0;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &to.sin_addr) != 1) {
    close(fd);
    return 0;
  }
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> length(1, 1400);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> datagram;
  std::uint64_t sent = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    datagram.resize(static_cast<std::size_t>(length(random)));
    for (auto& b : datagram) b = static_cast<std::uint8_t>(byte(random));
    // A third start like a datagram of a peer with a low id, a third like one from no peer
    // yet, which ENet's command parser reads in full; the rest are noise from the first byte.
    if (i % 3 == 0 && datagram.size() >= 4) {
      datagram[0] = 0x00;
      datagram[1] = static_cast<std::uint8_t>(i % 4);
    } else if (i % 3 == 1 && datagram.size() >= 4) {
      datagram[0] = 0x0f;
      datagram[1] = 0xff;
    }
    if (sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0) ++sent;
    // The socket's buffer is small; a short pause now and then lets the server read.
    if (i % 2000 == 1999) usleep(2000);
  }
  close(fd);
  return sent;
}

}  // namespace chicane::hostile
