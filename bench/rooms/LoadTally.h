#pragma once

#include <cstdint>
#include <vector>

#include "KernelUdp.h"
#include "LoadWindow.h"
#include "rooms/UdpTraffic.h"

namespace chicane::rooms::bench {

// How far clients got with set-up, as of their last turn: what a run that was not set up in
// time reports, so that a stuck stage shows.
struct SetUpProgress {
  int connected = 0;  // the server answered
  int inRoom = 0;
  int streaming = 0;
  int ready = 0;  // also heard every other car of its room
  int lost = 0;   // the connection ended

  void Merge(const SetUpProgress& o) {
    connected += o.connected;
    inRoom += o.inRoom;
    streaming += o.streaming;
    ready += o.ready;
    lost += o.lost;
  }
};

// What the clients of one thread, and then of a whole run, counted inside the window.
struct ClientTally {
  std::uint64_t sent = 0;        // car states sent
  std::uint64_t delivered = 0;   // car states handed to a receiving client
  std::vector<float> latencies;  // seconds from send to hand-over, one per delivered state
  double cpuSeconds = 0;         // of the client threads
  SetUpProgress setUp;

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
    setUp.Merge(other.setUp);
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
