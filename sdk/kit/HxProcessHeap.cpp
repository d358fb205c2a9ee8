#include "kit/HxProcessHeap.h"

#include <chrono>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#include <cstring>
#include <mutex>
#include <string>
#include <sys/types.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <dlfcn.h>

namespace HxProcessHeap {

namespace {

[[maybe_unused]] bool environmentBoundsArenas()
{
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  return std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max"));
}

using JemallocControl = int (*)(const char* name, void* oldValue, std::size_t* oldSize, void* newValue,
                                std::size_t newSize);

// jemalloc's control call, found where the process's malloc is jemalloc's: linked into the
// program or preloaded, it comes first in the lookup, and mallctl with it.
JemallocControl jemallocControl()
{
  static const JemallocControl control = reinterpret_cast<JemallocControl>(dlsym(RTLD_DEFAULT, "mallctl"));
  return control;
}

Allocator findAllocator()
{
  // Under the address sanitizer the allocator is the sanitizer's: glibc's arenas were never
  // made, and trimming them while other threads allocate reads through null pointers.
#if defined(__SANITIZE_ADDRESS__)
  return Allocator::kOther;
#else
  if (jemallocControl())
    return Allocator::kJemalloc;
#if defined(__GLIBC__)
  return Allocator::kGlibc;
#else
  return Allocator::kOther;
#endif
#endif
}

// How long freed pages stay with jemalloc while pages are kept: long enough that the pages
// an import frees serve its next allocations, short enough that those it does not reuse go
// back while it runs.
constexpr ssize_t kKeptDirtyDecayMs = 1000;

std::mutex s_keptLock;
int s_keepers = 0;
bool s_dirtyDecayChanged = false;
ssize_t s_dirtyDecayBefore = 0;

// The time jemalloc keeps freed pages, for its automatic arenas made and to come. The arena
// of large allocations and those made by hand keep their own.
void setDirtyDecay(ssize_t ms)
{
  const JemallocControl control = jemallocControl();
  control("arenas.dirty_decay_ms", nullptr, nullptr, &ms, sizeof ms);
  unsigned arenas = 0;
  std::size_t size = sizeof arenas;
  if (control("opt.narenas", &arenas, &size, nullptr, 0) != 0)
    return;
  // An arena not made yet refuses, and takes the default above when it is made.
  for (unsigned i = 0; i < arenas; ++i)
    control(("arena." + std::to_string(i) + ".dirty_decay_ms").c_str(), nullptr, nullptr, &ms, sizeof ms);
}

} // namespace

Allocator allocator()
{
  static const Allocator found = findAllocator();
  return found;
}

void returnFreedPages()
{
  switch (allocator()) {
  case Allocator::kJemalloc:
    // 4096 names every arena (MALLCTL_ARENAS_ALL); purging gives back their dirty and lazily
    // freed pages at once, as they would go back only after their decay time.
    jemallocControl()("arena.4096.purge", nullptr, nullptr, nullptr, 0);
    break;
  case Allocator::kGlibc:
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    break;
  case Allocator::kOther: break;
  }
}

FreedPagesKept::FreedPagesKept()
{
  if (allocator() != Allocator::kJemalloc)
    return;
  const std::lock_guard<std::mutex> guard(s_keptLock);
  if (s_keepers++ > 0)
    return;
  // A heap that keeps its pages as long already, or for good (-1), is left as it is.
  std::size_t size = sizeof s_dirtyDecayBefore;
  s_dirtyDecayChanged = jemallocControl()("arenas.dirty_decay_ms", &s_dirtyDecayBefore, &size, nullptr, 0) == 0 &&
                        s_dirtyDecayBefore >= 0 && s_dirtyDecayBefore < kKeptDirtyDecayMs;
  if (s_dirtyDecayChanged)
    setDirtyDecay(kKeptDirtyDecayMs);
}

FreedPagesKept::~FreedPagesKept()
{
  if (allocator() != Allocator::kJemalloc)
    return;
  const std::lock_guard<std::mutex> guard(s_keptLock);
  if (--s_keepers > 0 || !s_dirtyDecayChanged)
    return;
  setDirtyDecay(s_dirtyDecayBefore);
}

void limitArenas(int arenas)
{
#if defined(__GLIBC__)
  if (allocator() == Allocator::kGlibc && arenas > 0 && !environmentBoundsArenas())
    mallopt(M_ARENA_MAX, arenas);
#else
  (void)arenas;
#endif
}

std::size_t bytesInUse()
{
  switch (allocator()) {
  case Allocator::kJemalloc: {
    // Its statistics are taken anew only when the epoch moves.
    std::uint64_t epoch = 1;
    std::size_t allocated = 0, size = sizeof allocated;
    jemallocControl()("epoch", nullptr, nullptr, &epoch, sizeof epoch);
    if (jemallocControl()("stats.allocated", &allocated, &size, nullptr, 0) != 0)
      return 0;
    return allocated;
  }
  case Allocator::kGlibc: {
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#else
    return 0;
#endif
  }
  case Allocator::kOther: break;
  }
  return 0;
}

std::int64_t steadyNanoseconds()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void FreedPages::noteFreed(std::size_t bytes)
{
  m_pending += bytes;
  if (m_pending >= m_step && m_now() >= m_nextReturn)
    returnNow();
}

void FreedPages::returnNow()
{
  const std::int64_t start = m_now();
  m_return();
  const std::int64_t end = m_now();
  m_nextReturn = end + kSpacing * (end - start);
  m_pending = 0;
}

} // namespace HxProcessHeap
