// A whole game of four players, each on a Device of its own, in one process over the
// in-process room server: lobby, countdown, a three-lap race and the results, on virtual
// time. Reports how many seconds of game the four Devices play per second of wall time.

#include <benchmark/benchmark.h>

#include <chrono>

#include "support/GameTable.h"

namespace chicane {
namespace {

constexpr double kGameBound = 600;  // game seconds for lobby, countdown and three laps

void BM_FourDeviceGame(benchmark::State& state) {
  const auto track = static_cast<std::int32_t>(state.range(0));
  double simulated = 0;
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test::GameTable table;
    double played = 0;
    const auto step = [&] {
      table.Step();
      played += test::GameTable::kFrameSeconds;
    };
    for (int i = 0; i < 4; ++i) {
      app::RaceSessionOptions options;
      options.track = track;
      options.players = 0;  // the fourth arrival starts the lobby's short countdown
      options.joinOpenRoom = i > 0;
      options.timeLimit = kGameBound;
      test::Seat& seat = table.Join("Player" + std::to_string(i), options);
      while (!seat.rooms().InRoom() && played < kGameBound) step();
    }
    state.ResumeTiming();
    const double from = played;
    const auto start = std::chrono::steady_clock::now();
    while (!table.AllOver() && played < kGameBound) step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    if (!table.AllOver()) state.SkipWithError("the game did not end within its bound");
    simulated += played - from;
    wall += took.count();
  }
  state.counters["game_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["game_per_wall"] = simulated / wall;
}
BENCHMARK(BM_FourDeviceGame)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace chicane
