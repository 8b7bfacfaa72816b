// A whole game of four players, each on a Device of its own, in one process over the
// in-process room server: lobby, countdown, a three-lap race and the results, on virtual
// time. Reports how many seconds of game the four Devices play per second of wall time and,
// in the same run, how many seconds a bare Bullet world steps four raycast cars on the same
// track colliders per second of wall time; `vs_bare` is the first divided by the second, and
// `vs_bare_cpu` the same on this thread's CPU clock, steadier on a machine that others share.

#include <benchmark/benchmark.h>

#include "BareBulletCars.h"
#include "support/GameTable.h"
#include "measure/StopWatch.h"

namespace chicane {
namespace {

constexpr double kGameBound = 600;  // game seconds for lobby, countdown and three laps
constexpr float kPhysicsStep = 0.02f;

// The time the bare cars take for `seconds` of game.
bench::StopWatch::Lap BareRace(int track, double seconds, double& driven) {
  bench::BareBulletCars bare(track);
  const bench::StopWatch watch;
  for (double t = 0; t < seconds; t += kPhysicsStep) bare.Step(kPhysicsStep);
  const bench::StopWatch::Lap took = watch.Elapsed();
  driven = bare.driven();
  return took;
}

void BM_FourDeviceGame(benchmark::State& state) {
  const auto track = static_cast<std::int32_t>(state.range(0));
  double simulated = 0;
  bench::StopWatch::Lap game;
  bench::StopWatch::Lap bare;
  double bareDriven = 0;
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
    const bench::StopWatch watch;
    while (!table.AllOver() && played < kGameBound) step();
    const bench::StopWatch::Lap took = watch.Elapsed();
    state.SetIterationTime(took.wall);
    if (!table.AllOver()) state.SkipWithError("the game did not end within its bound");
    simulated += played - from;
    game += took;
    state.PauseTiming();
    double driven = 0;
    bare += BareRace(track, played - from, driven);
    bareDriven += driven;
    state.ResumeTiming();
  }
  // Both sides play the same game seconds, so the ratio of their rates is that of their times.
  state.counters["game_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["game_per_wall"] = simulated / game.wall;
  state.counters["bare_per_wall"] = simulated / bare.wall;
  state.counters["bare_km"] = benchmark::Counter(bareDriven / 1000, benchmark::Counter::kAvgIterations);
  state.counters["vs_bare"] = bare.wall / game.wall;
  state.counters["vs_bare_cpu"] = bare.cpu / game.cpu;
}
BENCHMARK(BM_FourDeviceGame)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace chicane
