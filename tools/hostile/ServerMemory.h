#pragma once

#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace chicane::hostile {

// A process's resident memory as the kernel reports it, in KiB: now and its peak so far.
struct ServerMemory {
  std::uint64_t residentKiB = 0;
  std::uint64_t peakKiB = 0;
};

// None when the process is gone or its status cannot be read.
[[nodiscard]] std::optional<ServerMemory> ReadServerMemory(pid_t pid);

}  // namespace chicane::hostile
