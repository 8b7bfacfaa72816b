#pragma once
// The length of each frame that a headless game plays: a sixtieth of a second flat out on
// virtual time, or, following the wall clock, at most one frame per display refresh, each as
// long as the wall clock says (times the time rate), so that a slow machine plays slower
// frames and never falls behind the room's clock.

#include <chrono>

namespace chicane::app {

class FramePacer {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  // `timeRate`: game seconds per wall-clock second, with `realtime`.
  explicit FramePacer(bool realtime, double timeRate = 1);

  // Game seconds of the next frame; on the wall clock, after waiting for its start.
  [[nodiscard]] float Next();

 private:
  using Clock = std::chrono::steady_clock;

  bool realtime_;
  double timeRate_;
  Clock::time_point last_ = Clock::now();
};

}  // namespace chicane::app
