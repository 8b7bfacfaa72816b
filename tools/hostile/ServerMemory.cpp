#include "ServerMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace chicane::hostile {

std::optional<ServerMemory> ReadServerMemory(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  if (!status) return std::nullopt;
  ServerMemory memory;
  bool rss = false;
  bool hwm = false;
  for (std::string line; std::getline(status, line);) {
    std::istringstream fields(line);
    std::string key;
    std::uint64_t kib = 0;
    if (!(fields >> key >> kib)) continue;
    if (key == "VmRSS:") {
      memory.residentKiB = kib;
      rss = true;
    } else if (key == "VmHWM:") {
      memory.peakKiB = kib;
      hwm = true;
    }
  }
  if (!rss || !hwm) return std::nullopt;
  return memory;
}

}  // namespace chicane::hostile
