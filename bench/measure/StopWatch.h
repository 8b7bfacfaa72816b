#pragma once
// Wall time and this thread's CPU time since the watch was made, in seconds.

#include <time.h>

#include <chrono>

namespace chicane::bench {

class StopWatch {
 public:
  struct Lap {
    double wall = 0;
    double cpu = 0;
    Lap& operator+=(const Lap& o) {
      wall += o.wall;
      cpu += o.cpu;
      return *this;
    }
  };

  StopWatch() : wall_(std::chrono::steady_clock::now()), cpu_(ThreadCpu()) {}

  [[nodiscard]] Lap Elapsed() const {
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(), ThreadCpu() - cpu_};
  }

 private:
  static double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

  std::chrono::steady_clock::time_point wall_;
  double cpu_;
};

}  // namespace chicane::bench
