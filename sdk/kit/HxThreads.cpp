#include "kit/HxThreads.h"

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
