/*
 * Moves SIGINT and SIGTERM from asynchronous delivery to a descriptor that the program's loop
 * polls. The constructor blocks them and opens the descriptor, and Received reads it without
 * waiting and keeps the first answer.
 */
#include "app/StopSignals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace chicane::app {

namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

StopSignals::StopSignals() {
  const sigset_t set = StopSet();
  if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0) {
    error_ = "cannot block SIGINT and SIGTERM";
    return;
  }
  // Blocking comes first: an unblocked signal would still be delivered the usual way, which by
  // default ends the program.
  descriptor_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (descriptor_ < 0) error_ = "cannot watch SIGINT and SIGTERM";
}

StopSignals::~StopSignals() {
  if (descriptor_ >= 0) close(descriptor_);
  // A signal that came and was never read is dropped with the descriptor; the program is
  // ending either way.
  const sigset_t set = StopSet();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

std::optional<int> StopSignals::Received() {
  if (received_ || descriptor_ < 0) return received_;
  signalfd_siginfo info{};
  // With no signal pending the read fails at once, and received_ stays empty.
  if (read(descriptor_, &info, sizeof info) == sizeof info) received_ = static_cast<int>(info.ssi_signo);
  return received_;
}

std::string StopSignals::Name(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "signal " + std::to_string(signal); }

}  // namespace chicane::app
