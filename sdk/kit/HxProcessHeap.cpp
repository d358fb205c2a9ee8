#include "kit/HxProcessHeap.h"

#include <chrono>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HxProcessHeap {

namespace {

[[maybe_unused]] bool environmentBoundsArenas()
{
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  return std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max"));
}

} // namespace

void returnFreedPages()
{
  // Under the address sanitizer the allocator is the sanitizer's: glibc's arenas were never
  // made, and trimming them while other threads allocate reads through null pointers.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  malloc_trim(0);
#endif
}

void limitArenas(int arenas)
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  if (arenas > 0 && !environmentBoundsArenas())
    mallopt(M_ARENA_MAX, arenas);
#else
  (void)arenas;
#endif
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
