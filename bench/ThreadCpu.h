// The calling thread's CPU time, the kernel's own count of what the thread ran (the figure
// /proc/PID/task/TID/schedstat shows for another process's thread), so benchmarks can leave out the time
// other threads, such as the software GPU's, spend on their behalf.
#pragma once

#include <time.h>

inline double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
