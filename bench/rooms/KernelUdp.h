#pragma once
// The kernel's own count of UDP datagrams it threw away, all sockets of the machine together:
// a receive buffer that overflows shows here, never in what a relay counts itself.

#include <cstdint>

namespace chicane::rooms::bench {

struct KernelUdpErrors {
  std::uint64_t inErrors = 0;      // datagrams not delivered for any reason
  std::uint64_t rcvbufErrors = 0;  // of those, for a full receive buffer

  [[nodiscard]] KernelUdpErrors operator-(const KernelUdpErrors& earlier) const {
    return {inErrors - earlier.inErrors, rcvbufErrors - earlier.rcvbufErrors};
  }
};

// From /proc/net/snmp; zeros where it cannot be read.
[[nodiscard]] KernelUdpErrors ReadKernelUdpErrors();

}  // namespace chicane::rooms::bench
