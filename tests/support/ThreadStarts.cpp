// The system's pthread_create behind one that refuses starts while the tests ask it to, and
// the kit allocator behind one that refuses memory to the threads started meanwhile.
#include "ThreadStarts.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace {

std::atomic<int> g_allowed{-1}; // below zero: every start goes ahead
std::atomic<int> g_refused{0};

std::atomic<bool> g_starving{false};
std::atomic<int> g_refusedAllocations{0};
thread_local bool t_starved = false;
thread_local bool t_starves = false; // the thread that made the scope: starved once it starts one

using Run = void* (*)(void*);

struct StarvedStart
{
  Run run;
  void* arg;
};

void* runStarved(void* start)
{
  const StarvedStart own = *static_cast<StarvedStart*>(start);
  std::free(start);
  t_starved = true;
  return own.run(own.arg);
}

template <class Function>
Function systemFunction(const char* name)
{
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, Run run, void* arg)
{
  using Create = int (*)(pthread_t*, const pthread_attr_t*, Run, void*);
  static const Create system = systemFunction<Create>("pthread_create");
  for (int allowed = g_allowed.load(); allowed >= 0;)
    if (allowed == 0) {
      ++g_refused;
      return EAGAIN;
    } else if (g_allowed.compare_exchange_weak(allowed, allowed - 1))
      break;
  if (!g_starving)
    return system(thread, attr, run, arg);
  auto* start = static_cast<StarvedStart*>(std::malloc(sizeof(StarvedStart)));
  if (!start)
    return EAGAIN;
  *start = {run, arg};
  const int started = system(thread, attr, runStarved, start);
  if (started != 0)
    std::free(start);
  else if (t_starves)
    t_starved = true;
  return started;
}

extern "C" void* hxrxAlloc(std::size_t size)
{
  using Alloc = void* (*)(std::size_t);
  static const Alloc kit = systemFunction<Alloc>("hxrxAlloc");
  if (t_starved) {
    ++g_refusedAllocations;
    return nullptr;
  }
  // A program without the kit's library: the C library's allocator, as the kit's operators take.
  return kit ? kit(size) : std::malloc(size ? size : 1);
}

extern "C" void* hxrxRealloc(void* block, std::size_t newSize, std::size_t oldSize)
{
  using Realloc = void* (*)(void*, std::size_t, std::size_t);
  static const Realloc kit = systemFunction<Realloc>("hxrxRealloc");
  if (t_starved) {
    ++g_refusedAllocations;
    return nullptr;
  }
  return kit ? kit(block, newSize, oldSize) : std::realloc(block, newSize ? newSize : 1);
}

RefusedThreadStarts::RefusedThreadStarts(int allowed)
{
  g_refused = 0;
  g_allowed = allowed;
}

RefusedThreadStarts::~RefusedThreadStarts()
{
  g_allowed = -1;
}

int RefusedThreadStarts::refused() const
{
  return g_refused.load();
}

MemoryGoneWithThreadStarts::MemoryGoneWithThreadStarts()
{
  g_refusedAllocations = 0;
  t_starves = true;
  g_starving = true;
}

MemoryGoneWithThreadStarts::~MemoryGoneWithThreadStarts()
{
  g_starving = false;
  t_starves = false;
  t_starved = false;
}

int MemoryGoneWithThreadStarts::refused() const
{
  return g_refusedAllocations.load();
}
