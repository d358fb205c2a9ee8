#pragma once

#include <atomic>

#include "kit/HxKitExport.h"

// How many threads are at work on the kit's objects. Code that starts worker threads
// raises it while they run, so that code which locks only when it must can tell.
// It starts at 1, the main thread.
class HXKIT_EXPORT HxThreadsCounter
{
public:
  unsigned int count() const { return m_count.load(); }
  operator unsigned int() const { return count(); }
  void increase(unsigned int threads = 1) { m_count.fetch_add(threads); }
  void decrease(unsigned int threads = 1) { m_count.fetch_sub(threads); }

private:
  std::atomic<unsigned int> m_count{1};
};

HXKIT_EXPORT HxThreadsCounter& hxThreadsCounter();
// The cores the process may run on: fewer than the machine's when it is held to some of them
// (taskset, a container's CPU set). At least 1.
HXKIT_EXPORT unsigned int hxUsableCores();
// The calling thread's id: unique among the process's live threads.
HXKIT_EXPORT unsigned int hxGetCurrentThreadId();
