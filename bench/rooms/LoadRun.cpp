#include "LoadRun.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace chicane::rooms::bench {

namespace {

// A client thread's turn: it services its clients, then sleeps this long. Receive times, and
// so latencies, are late by up to one turn on either relay alike.
constexpr auto kTurn = std::chrono::milliseconds(1);
constexpr double kSetUpPatience = 20;  // seconds for every client to connect, join and hear its room
constexpr double kProgressEvery = 5;   // seconds between two lines on how far set-up has got
constexpr double kWarmUp = 1;

[[nodiscard]] cpu_set_t AllowedCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  sched_getaffinity(0, sizeof cores, &cores);
  return cores;
}

[[nodiscard]] int ClientThreads(int rooms) {
  const cpu_set_t cores = AllowedCores();
  return std::clamp(CPU_COUNT(&cores) - 2, 1, rooms);
}

// Puts the calling thread on the server's core, or on the others, as `placement` says.
void Place(const Placement& placement, bool server) {
  if (server && placement.serverNice != 0)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), placement.serverNice);
  if (placement.serverCore < 0) return;
  cpu_set_t cores = AllowedCores();
  if (server) {
    CPU_ZERO(&cores);
    CPU_SET(placement.serverCore, &cores);
  } else {
    CPU_CLR(placement.serverCore, &cores);
  }
  pthread_setaffinity_np(pthread_self(), sizeof cores, &cores);
}

}  // namespace

std::string CheckPlacement(const Placement& placement) {
  if (placement.serverNice < 0) {
    // Asked for this thread and given back, so that a refusal shows before any run.
    const int was = getpriority(PRIO_PROCESS, 0);
    if (setpriority(PRIO_PROCESS, 0, placement.serverNice) != 0)
      return "this user may not raise a thread's priority (CAP_SYS_NICE)";
    setpriority(PRIO_PROCESS, 0, was);
  }
  if (placement.serverCore < 0) return {};
  const cpu_set_t cores = AllowedCores();
  if (placement.serverCore >= CPU_SETSIZE || !CPU_ISSET(placement.serverCore, &cores))
    return "core " + std::to_string(placement.serverCore) + " is not one this process may run on";
  if (CPU_COUNT(&cores) < 2) return "no core is left for the clients beside the server's";
  return {};
}

LoadResult RunLoad(Relay& relay, LoadWindow& window, int rooms, double seconds, Placement placement) {
  LoadResult result;
  result.rooms = rooms;
  result.seconds = seconds;
  result.clientThreads = ClientThreads(rooms);

  std::atomic<bool> stopServer = false;
  std::thread server([&] {
    // Named, so that a profile can be cut down to the server's side.
    pthread_setname_np(pthread_self(), "relay-server");
    Place(placement, true);
    WindowDelta<double> cpu;
    WindowDelta<UdpTraffic> traffic;
    WindowDelta<KernelUdpErrors> kernel;
    for (;;) {
      const double now = window.Now();
      cpu.Observe(window, now, [&] { return relay.CpuSeconds(); });
      traffic.Observe(window, now, [&] { return relay.Traffic(); });
      kernel.Observe(window, now, ReadKernelUdpErrors);
      // Not before the window's end has been seen, so that both deltas are complete.
      if (stopServer && (!window.IsOpen() || now >= window.End())) break;
      relay.Service(now);
    }
    result.server = {cpu.Delta(), traffic.Delta(), relay.Faults(), kernel.Delta()};
  });

  std::atomic<int> setUp = 0;
  std::atomic<bool> abandon = false;
  // Each thread's clients that are set up and that were lost, as of its last turn.
  std::vector<std::atomic<int>> ready(static_cast<std::size_t>(result.clientThreads));
  std::vector<std::atomic<int>> lost(static_cast<std::size_t>(result.clientThreads));
  std::vector<ClientTally> tallies(static_cast<std::size_t>(result.clientThreads));
  std::vector<std::thread> workers;
  for (int t = 0; t < result.clientThreads; ++t) {
    const int first = rooms * t / result.clientThreads;
    const int count = rooms * (t + 1) / result.clientThreads - first;
    workers.emplace_back([&, t, first, count] {
      Place(placement, false);
      ClientTally& tally = tallies[static_cast<std::size_t>(t)];
      WindowDelta<double> cpu;
      {
        const std::unique_ptr<CarGroup> group = relay.Clients(first, count);
        bool counted = false;
        for (;;) {
          if (group->Pump(tally) && !counted) {
            counted = true;
            ++setUp;
          }
          ready[static_cast<std::size_t>(t)] = tally.setUp.ready;
          lost[static_cast<std::size_t>(t)] = tally.setUp.lost;
          const double now = window.Now();
          cpu.Observe(window, now, ThreadCpuSeconds);
          if (abandon || now >= window.End()) break;
          std::this_thread::sleep_for(kTurn);
        }
      }
      tally.cpuSeconds = cpu.Delta();
    });
  }

  const double giveUpAt = window.Now() + kSetUpPatience;
  double reportAt = window.Now() + kProgressEvery;
  const auto sum = [](const std::vector<std::atomic<int>>& counts) {
    int total = 0;
    for (const std::atomic<int>& c : counts) total += c;
    return total;
  };
  // A lost client does not come back: the run is given up at once rather than at the end of
  // the patience.
  while (setUp < result.clientThreads && window.Now() < giveUpAt && sum(lost) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (window.Now() < reportAt) continue;
    reportAt += kProgressEvery;
    std::fprintf(stderr, "rooms_load: setting up %d rooms over %s: %d of %d clients hear their whole room\n", rooms,
                 std::string(relay.Name()).c_str(), sum(ready), rooms * kClientsPerRoom);
  }
  result.setUp = setUp == result.clientThreads;
  if (result.setUp) window.Open(window.Now() + kWarmUp, seconds);
  else abandon = true;

  for (std::thread& w : workers) w.join();
  // The server stays up while the clients say goodbye, so that it sees them go.
  stopServer = true;
  server.join();
  for (ClientTally& tally : tallies) result.clients.Merge(std::move(tally));
  return result;
}

}  // namespace chicane::rooms::bench
