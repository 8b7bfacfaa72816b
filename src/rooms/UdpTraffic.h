#pragma once

#include <cstdint>

struct _ENetHost;

namespace chicane::rooms {

// What an ENet host has put on and taken off its socket: datagrams and their bytes with ENet's
// own headers, without the UDP and IP headers under them.
struct UdpTraffic {
  std::uint64_t sentBytes = 0;
  std::uint64_t sentDatagrams = 0;
  std::uint64_t receivedBytes = 0;
  std::uint64_t receivedDatagrams = 0;

  [[nodiscard]] UdpTraffic operator+(const UdpTraffic& other) const {
    return {sentBytes + other.sentBytes, sentDatagrams + other.sentDatagrams, receivedBytes + other.receivedBytes,
            receivedDatagrams + other.receivedDatagrams};
  }
  [[nodiscard]] UdpTraffic operator-(const UdpTraffic& earlier) const {
    return {sentBytes - earlier.sentBytes, sentDatagrams - earlier.sentDatagrams,
            receivedBytes - earlier.receivedBytes, receivedDatagrams - earlier.receivedDatagrams};
  }
};

// The host's totals since it was made. ENet counts in 32 bits, so a host that has moved more
// than 4 GiB has wrapped.
[[nodiscard]] UdpTraffic TrafficOf(const _ENetHost& host);

}  // namespace chicane::rooms
