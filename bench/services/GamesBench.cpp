// The games service on one core: requests per second through the service's whole receive
// path (decode, rate check, rules, its SQLite store in a file as `chicane server` keeps it,
// the encoded reply) with 1,000 signed-in connections taking turns, and the bytes the store
// holds per account once every account has every achievement and board row. The transport is
// left out: it is the room server's ENet host, measured with the rooms.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/SocialIds.h"
#include "rooms/ServerOutput.h"
#include "services/GamesCatalogue.h"
#include "services/GamesProtocol.h"
#include "services/GamesServer.h"
#include "services/GamesStore.h"

namespace chicane {
namespace {

constexpr int kConnections = 1000;

// Replies counted, not sent.
class CountingOutput final : public rooms::ServerOutput {
 public:
  void Send(rooms::PeerId, rooms::Channel, std::span<const std::uint8_t> bytes) override { bytes_ += bytes.size(); }
  void Drop(rooms::PeerId, rooms::DropKind) override { ++dropped_; }
  [[nodiscard]] std::size_t QueuedBytes(rooms::PeerId) const override { return 0; }
  std::size_t bytes_ = 0;
  std::size_t dropped_ = 0;
};

std::vector<std::uint8_t> Bytes(const games::Request& request) {
  std::vector<std::uint8_t> out;
  if (!games::Encode(request, out)) out.clear();
  return out;
}

// A service over a fresh store file with `connections` signed in, each as its own account.
struct Service {
  explicit Service(int connections)
      : file(std::filesystem::temp_directory_path() / ("chicane-games-bench-" + std::to_string(getpid()) + ".sqlite3")) {
    Remove();
    store = std::make_unique<games::GamesStore>(file);
    server = std::make_unique<games::GamesServer>(*store, output, games::GamesLimits{}, nullptr);
    for (int c = 1; c <= connections; ++c) {
      server->OnConnect(static_cast<rooms::PeerId>(c), "bench", now);
      server->OnReceive(static_cast<rooms::PeerId>(c), Bytes(games::SignIn{1, "", "Player " + std::to_string(c)}), now);
    }
    server->Update(now);
  }
  ~Service() {
    server.reset();
    store.reset();
    Remove();
  }
  void Remove() const {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  }

  std::filesystem::path file;
  CountingOutput output;
  std::unique_ptr<games::GamesStore> store;
  std::unique_ptr<games::GamesServer> server;
  double now = 0;
};

// One kind of report from every connection in turn; the clock moves a millisecond a request,
// so each connection sends one a second, well inside its rate. The argument is how many
// requests one pass of the server's loop takes in before it commits them: 1 when they come
// one at a time, more as the load grows.
template <typename MakeRequest>
void Reports(benchmark::State& state, MakeRequest make) {
  Service service(kConnections);
  const std::int64_t pass = state.range(0);
  std::int64_t n = 0;
  for (auto _ : state) {
    const auto connection = static_cast<rooms::PeerId>(1 + n % kConnections);
    service.now += 0.001;
    service.server->OnReceive(connection, Bytes(make(n)), service.now);
    if (++n % pass == 0) service.server->Update(service.now);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["reply_bytes_per_report"] =
      benchmark::Counter(static_cast<double>(service.output.bytes_) / static_cast<double>(std::max<std::int64_t>(n, 1)));
  if (service.output.dropped_ != 0) state.SkipWithError("the service dropped a connection");
}

// A better score every time: a read and a write.
void ImprovingScores(benchmark::State& state) {
  Reports(state, [](std::int64_t n) {
    return games::ReportScore{1, SocialIds::leaderboard_race_count, n};
  });
}
BENCHMARK(ImprovingScores)->ArgName("pass")->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A score that is no better: a read only, as the odometer sends between saves of a parked car.
void SameScores(benchmark::State& state) {
  Reports(state, [](std::int64_t) { return games::ReportScore{1, SocialIds::leaderboard_total_mileage, 7}; });
}
BENCHMARK(SameScores)->ArgName("pass")->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One step of a 100-step achievement, which stops at its total.
void Increments(benchmark::State& state) {
  Reports(state, [](std::int64_t) {
    return games::Increment{1, SocialIds::achievement_complete_100_races, 1};
  });
}
BENCHMARK(Increments)->ArgName("pass")->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The eight reports of a race won, in the order the race manager sends them, round the
// connections.
void RaceEnds(benchmark::State& state) {
  using namespace SocialIds;
  Reports(state, [](std::int64_t n) -> games::Request {
    const std::int64_t race = n / (8 * kConnections) + 1;
    switch (n % 8) {
      case 0: return games::ReportScore{1, leaderboard_win_count, race};
      case 1: return games::ReportProgress{1, achievement_first_win, 100};
      case 2: return games::Increment{1, achievement_win_5_times, 1};
      case 3: return games::ReportScore{1, leaderboard_race_count, race};
      case 4: return games::Increment{1, achievement_complete_10_races, 1};
      case 5: return games::Increment{1, achievement_complete_25_races, 1};
      case 6: return games::Increment{1, achievement_complete_50_races, 1};
      default: return games::Increment{1, achievement_complete_100_races, 1};
    }
  });
}
BENCHMARK(RaceEnds)->ArgName("pass")->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Bytes per account of a store where every account holds a row for every achievement and a
// score on every board: the most an account can take.
void BytesPerAccount(benchmark::State& state) {
  const auto accounts = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Service service(accounts);
    const std::int64_t empty = service.store->BytesUsed();
    for (int c = 1; c <= accounts; ++c) {
      const auto peer = static_cast<rooms::PeerId>(c);
      for (const auto& a : games::AchievementCatalogue()) {
        service.now += 1;
        service.server->OnReceive(peer, Bytes(games::ReportProgress{1, std::string(a.id), 100}), service.now);
      }
      for (const auto& b : games::LeaderboardCatalogue()) {
        service.now += 1;
        service.server->OnReceive(peer, Bytes(games::ReportScore{1, std::string(b.id), 1000000 + c}), service.now);
      }
      service.server->Update(service.now);
    }
    const std::int64_t full = service.store->BytesUsed();
    state.counters["bytes_per_account"] = benchmark::Counter(static_cast<double>(full) / accounts);
    state.counters["bytes_per_account_without_rows"] = benchmark::Counter(static_cast<double>(empty) / accounts);
  }
}
BENCHMARK(BytesPerAccount)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chicane

BENCHMARK_MAIN();
