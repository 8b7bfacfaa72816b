// A whole three-lap race of four computer-driven cars on each track, on virtual time: how many
// seconds of race the physics and the drivers simulate per second of wall time.

#include <benchmark/benchmark.h>

#include <chrono>

#include "support/RaceTrack.h"

namespace chicane {
namespace {

void BM_ThreeLapRaceOfFourCars(benchmark::State& state) {
  const int trackIndex = static_cast<int>(state.range(0));
  double simulated = 0;
  double wall = 0;
  for (auto _ : state) {
    test::RaceTrack track(trackIndex);
    for (int body = 0; body < test::kCarBodies; ++body) {
      // The race alone: the road check is the tests' watch, not part of a race.
      track.AddCar(body, body).log->road = nullptr;
    }
    const double from = track.now();
    const auto start = std::chrono::steady_clock::now();
    track.RunUntilFinished(test::kRaceLaps * 90.0 + 15.0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    simulated += track.now() - from;
    wall += took.count();
  }
  state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["sim_per_wall"] = simulated / wall;
}
BENCHMARK(BM_ThreeLapRaceOfFourCars)->DenseRange(0, test::kTracks - 1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chicane
