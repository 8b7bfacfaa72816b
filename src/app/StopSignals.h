#pragma once
// SIGINT and SIGTERM, taken as requests to stop that the program's loop reads when it is
// ready, rather than as interruptions in the middle of its work: while a StopSignals lives
// the two signals are blocked and queue on a descriptor, so that the loop finishes what it is
// doing (a frame, a profile write), says goodbye to the server and ends with the usual
// status 128 + the signal's number.

#include <optional>
#include <string>

namespace chicane::app {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // False when the signals could not be taken over; error() says why.
  [[nodiscard]] bool ok() const { return descriptor_ >= 0; }
  [[nodiscard]] const std::string& error() const { return error_; }

  // The stop signal that has arrived, if any; it stays the answer once one has come.
  std::optional<int> Received();

  // "SIGINT" or "SIGTERM".
  [[nodiscard]] static std::string Name(int signal);

 private:
  int descriptor_ = -1;
  std::optional<int> received_;
  std::string error_;
};

}  // namespace chicane::app
