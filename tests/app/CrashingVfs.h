#pragma once
// An SQLite file system that dies on purpose: it passes everything to the default one and
// counts the operations that change a file (write, sync, truncate, delete); at the chosen
// one it ends the process at once, before doing it, as a crash or a kill would. Counting
// them first with no crash gives every point at which a program's stores can be cut off.

#include <cstdint>

namespace chicane::test {

inline constexpr int kCrashedExitStatus = 86;

// Makes the counting file system SQLite's default. `crashAt` 0 counts without crashing;
// otherwise the process ends with kCrashedExitStatus at operation number `crashAt`.
void InstallCrashingVfs(std::int64_t crashAt);

// The operations counted so far.
[[nodiscard]] std::int64_t CrashPointsPassed();

}  // namespace chicane::test
