#pragma once
// Two pieces of work timed in turns inside each benchmark iteration, a batch of one and then
// a batch of the other, so that both sides of a ratio see the same machine at the same time.
// The iteration's time is the project's side; the counters give both sides per call and the
// ratio of the two, on the wall clock and on this thread's CPU clock (`vs_bare_cpu`, steadier
// on a machine that others share).

#include <benchmark/benchmark.h>

#include "measure/StopWatch.h"

namespace chicane::bench {

class SideBySide {
 public:
  explicit SideBySide(int batch) : batch_(batch) {}

  template <typename Project, typename Bare>
  void Run(benchmark::State& state, Project project, Bare bare) {
    for (auto _ : state) {
      const StopWatch::Lap p = Time(project);
      const StopWatch::Lap b = Time(bare);
      project_ += p;
      bare_ += b;
      state.SetIterationTime(p.wall);
    }
    const double calls = static_cast<double>(state.iterations()) * batch_;
    state.counters["project_ns"] = project_.wall / calls * 1e9;
    state.counters["bare_ns"] = bare_.wall / calls * 1e9;
    state.counters["vs_bare"] = project_.wall / bare_.wall;
    state.counters["vs_bare_cpu"] = project_.cpu / bare_.cpu;
  }

 private:
  template <typename Work>
  StopWatch::Lap Time(Work& work) {
    const StopWatch watch;
    for (int i = 0; i < batch_; ++i) work();
    return watch.Elapsed();
  }

  int batch_;
  StopWatch::Lap project_;
  StopWatch::Lap bare_;
};

}  // namespace chicane::bench
