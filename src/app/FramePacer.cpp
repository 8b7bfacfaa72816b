/*
 * Gives out frame lengths, either fixed or measured on a steady clock since the previous call.
 */
#include "app/FramePacer.h"

#include <thread>

namespace chicane::app {

FramePacer::FramePacer(bool realtime, double timeRate) : realtime_(realtime), timeRate_(timeRate) {}

float FramePacer::Next() {
  if (!realtime_) return kFrameSeconds;
  // At a time rate of 2 this waits 1/120 s for 1/60 game second; when already late it returns at
  // once and the frame is longer.
  std::this_thread::sleep_until(
      last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds / timeRate_)));
  const auto now = Clock::now();
  const float seconds = std::chrono::duration<float>(now - last_).count() * static_cast<float>(timeRate_);
  last_ = now;
  return seconds;
}

}  // namespace chicane::app
