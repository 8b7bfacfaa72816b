/*
 * Reads the calling thread's own CPU clock, so a thread can measure only itself.
 */
#include "LoadWindow.h"

#include <time.h>

namespace chicane::rooms::bench {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace chicane::rooms::bench
