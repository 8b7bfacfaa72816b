#pragma once
// The measured stretch of one load run, shared by all its threads. Every client streams from
// the moment it is set up; only what is sent, received and spent between Start and End counts.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

namespace chicane::rooms::bench {

class LoadWindow {
 public:
  // Seconds since the run began, on one clock for every thread, so that a stamp written by
  // one thread can be subtracted from a time read by another.
  [[nodiscard]] double Now() const { return std::chrono::duration<double>(Clock::now() - epoch_).count(); }

  void Open(double start, double seconds) {
    end_ = start + seconds;
    start_ = start;
  }
  [[nodiscard]] bool IsOpen() const { return start_ != kNever; }
  [[nodiscard]] double Start() const { return start_; }
  [[nodiscard]] double End() const { return end_; }
  [[nodiscard]] bool Contains(double t) const { return t >= start_ && t < end_; }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  Clock::time_point epoch_ = Clock::now();
  std::atomic<double> start_{kNever};
  std::atomic<double> end_{kNever};
};

// The change of a measured quantity between the window's ends, read by the one thread that
// owns it on every turn of its loop, so each end is seen at most one turn late.
template <typename T>
class WindowDelta {
 public:
  template <typename Read>
  void Observe(const LoadWindow& window, double now, Read read) {
    if (stage_ == Stage::Before && now >= window.Start()) {
      first_ = read();
      stage_ = Stage::Inside;
    }
    if (stage_ == Stage::Inside && now >= window.End()) {
      delta_ = read() - first_;
      stage_ = Stage::After;
    }
  }
  [[nodiscard]] const T& Delta() const { return delta_; }

 private:
  enum class Stage : std::uint8_t {
    Before = 0,  // the window has not started
    Inside = 1,  // first_ holds the value at the start
    After = 2,   // delta_ is final
  };
  Stage stage_ = Stage::Before;
  T first_{};
  T delta_{};
};

// CPU time of the calling thread, seconds.
[[nodiscard]] double ThreadCpuSeconds();

}  // namespace chicane::rooms::bench
