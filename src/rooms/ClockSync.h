#pragma once
// Estimates the server's clock from ping and pong. The sample with the shortest round trip
// among the recent ones wins: its half round trip is the smallest bound on the error.

#include <cstddef>
#include <deque>

namespace chicane::rooms {

class ClockSync {
 public:
  static constexpr std::size_t kSamples = 8;

  // Local times in seconds on the caller's clock, server time on the server's.
  void AddSample(double sentAt, double serverTime, double receivedAt);
  void Reset() { samples_.clear(); }

  [[nodiscard]] bool HasEstimate() const { return !samples_.empty(); }
  // Server time minus local time; 0 before the first sample.
  [[nodiscard]] double Offset() const;
  [[nodiscard]] double RoundTrip() const;

 private:
  struct Sample {
    double roundTrip;
    double offset;
  };
  [[nodiscard]] const Sample* Best() const;

  std::deque<Sample> samples_;
};

}  // namespace chicane::rooms
