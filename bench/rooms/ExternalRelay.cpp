/*
 * Lets a server process started elsewhere be measured like the other relays. Listen only checks
 * that the process can be read; RoomCars then connect to the configured port, and CPU time is read
 * afresh from /proc at each call.
 */
#include "ExternalRelay.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "RoomCars.h"

namespace chicane::rooms::bench {

namespace {

// User and system time of a process, seconds; negative when it cannot be read.
[[nodiscard]] double ProcessCpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name in parentheses may hold spaces; the fields after it are plain.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  // Skips the parenthesis and the space, so the first field read is number 3, which is where the
  // loop starts counting.
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  // Both times are in clock ticks: at 100 ticks a second, 250 + 50 gives 3 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

std::unique_ptr<ExternalRelay> ExternalRelay::Listen(const LoadWindow& window, LoadSettings settings, int pid,
                                                     std::string& error) {
  if (ProcessCpuSeconds(pid) < 0) {
    error = "cannot read /proc/" + std::to_string(pid) + "/stat: give the pid of the running chicane server";
    return nullptr;
  }
  return std::unique_ptr<ExternalRelay>(new ExternalRelay(window, settings, pid));
}

// Sleeping keeps the calling loop from spinning and using up CPU.
void ExternalRelay::Service(double) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// Negative once the process has ended and its entry is gone.
double ExternalRelay::CpuSeconds() const { return ProcessCpuSeconds(pid_); }

std::unique_ptr<CarGroup> ExternalRelay::Clients(int firstRoom, int rooms) {
  return std::make_unique<RoomCars>(window_, settings_, settings_.port, firstRoom, rooms);
}

}  // namespace chicane::rooms::bench
