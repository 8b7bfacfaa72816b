#pragma once
// How long a network that answered with no advert waits before it is asked again: one empty
// answer must not end adverts for the run, and an empty network must not be asked every frame.

#include <cstdint>

namespace chicane {

// Seconds before the next request after `failures` requests in a row came back empty
// (failures ≥ 1): 5 s, doubling, at most 5 minutes.
[[nodiscard]] float LoadRetryDelay(std::int32_t failures);

// One kind of advert of one network that the scheduler keeps asking for until it is in.
struct LoadRetry {
  bool waiting = false;       // a retry is due when `wait` runs out
  float wait = 0;             // seconds until then
  std::int32_t failures = 0;  // empty answers in a row

  // An empty answer: the next request waits longer than the last.
  void Failed() {
    ++failures;
    waiting = true;
    wait = LoadRetryDelay(failures);
  }
  // A request went out: look again after the wait that the next empty answer would bring.
  void Watch() {
    waiting = true;
    wait = LoadRetryDelay(failures + 1);
  }
  // An advert came in: the next empty answer starts again at the shortest wait.
  void Succeeded() { *this = {}; }
  // Counts `seconds` down; true once, when the retry is due.
  [[nodiscard]] bool Due(float seconds) {
    if (!waiting) return false;
    wait -= seconds;
    if (wait > 0) return false;
    waiting = false;
    return true;
  }
};

}  // namespace chicane
