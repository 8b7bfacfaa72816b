#pragma once

namespace chicane::rooms {

// When the next state of a stream is due: every 1 / rate seconds from the start, and after a
// pause from then on, rather than in a burst that catches up.
class StateSchedule {
 public:
  void Start(double now) { nextAt_ = now; }
  [[nodiscard]] bool Due(double now) const { return now >= nextAt_; }
  void Sent(double now, double statesPerSecond) {
    const double interval = 1.0 / statesPerSecond;
    nextAt_ += interval;
    if (nextAt_ <= now) nextAt_ = now + interval;
  }

 private:
  double nextAt_ = 0;  // seconds on the caller's clock
};

}  // namespace chicane::rooms
