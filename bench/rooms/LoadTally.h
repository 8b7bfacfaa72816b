#pragma once

#include <cstdint>
#include <vector>

#include "KernelUdp.h"
#include "LoadWindow.h"
#include "rooms/UdpTraffic.h"

namespace chicane::rooms::bench {

// What the clients of one thread, and then of a whole run, counted inside the window.
struct ClientTally {
  std::uint64_t sent = 0;        // car states sent
  std::uint64_t delivered = 0;   // car states handed to a receiving client
  std::vector<float> latencies;  // seconds from send to hand-over, one per delivered state
  double cpuSeconds = 0;         // of the client threads

  void Sent(const LoadWindow& window, double sentAt) {
    if (window.Contains(sentAt)) ++sent;
  }
  void Delivered(const LoadWindow& window, double sentAt) {
    const double now = window.Now();
    if (!window.Contains(now)) return;
    ++delivered;
    latencies.push_back(static_cast<float>(now - sentAt));
  }
  void Merge(ClientTally&& other) {
    sent += other.sent;
    delivered += other.delivered;
    latencies.insert(latencies.end(), other.latencies.begin(), other.latencies.end());
    cpuSeconds += other.cpuSeconds;
  }
};

// The server thread's share of the window.
struct ServerTally {
  double cpuSeconds = 0;
  UdpTraffic traffic;
  std::uint64_t faults = 0;  // over the whole run
  KernelUdpErrors kernel;    // the machine's, inside the window
};

}  // namespace chicane::rooms::bench
