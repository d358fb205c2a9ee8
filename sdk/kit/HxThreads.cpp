#include "kit/HxThreads.h"

#include <algorithm>
#include <thread>

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

HxThreadsCounter& hxThreadsCounter()
{
  static HxThreadsCounter s_counter;
  return s_counter;
}

unsigned int hxGetCurrentThreadId()
{
  return static_cast<unsigned int>(syscall(SYS_gettid));
}

unsigned int hxUsableCores()
{
  unsigned int cores = std::thread::hardware_concurrency();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
    cores = static_cast<unsigned int>(CPU_COUNT(&allowed));
  return std::max(1u, cores);
}
