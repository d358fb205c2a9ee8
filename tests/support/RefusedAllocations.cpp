// The kit allocator behind one that refuses a thread's allocations past a count.
#include "RefusedAllocations.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

// The refusing thread's scope: allocations left to serve, below zero none refused.
thread_local long t_allowed = -1;
thread_local std::size_t t_atLeast = 0;
thread_local long t_refusals = 0; // below zero: all
thread_local long t_refused = 0;

// RTLD_NEXT looks past this definition to the next one in search order, so the wrappers do not
// find themselves.
template <class Function>
Function kitFunction(const char* name)
{
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Decides on one allocation and updates the counts. With 2 allowed and 1 refusal, the first two
// blocks of sufficient size are served, the third is refused and the fourth is served again.
bool refuse(std::size_t size)
{
  if (t_allowed < 0 || size < t_atLeast)
    return false;
  if (t_allowed > 0) {
    --t_allowed;
    return false;
  }
  if (t_refusals >= 0 && t_refused >= t_refusals)
    return false;
  ++t_refused;
  return true;
}

} // namespace

extern "C" void* hxrxAlloc(std::size_t size)
{
  using Alloc = void* (*)(std::size_t);
  static const Alloc kit = kitFunction<Alloc>("hxrxAlloc");
  if (refuse(size))
    return nullptr;
  // malloc(0) may return null, which a caller would take for a failure, so at least one byte is
  // asked for.
  return kit ? kit(size) : std::malloc(size ? size : 1);
}

extern "C" void* hxrxRealloc(void* block, std::size_t newSize, std::size_t oldSize)
{
  using Realloc = void* (*)(void*, std::size_t, std::size_t);
  static const Realloc kit = kitFunction<Realloc>("hxrxRealloc");
  if (refuse(newSize))
    return nullptr;
  return kit ? kit(block, newSize, oldSize) : std::realloc(block, newSize ? newSize : 1);
}

RefusedAllocations::RefusedAllocations(long allowed, std::size_t atLeast, long refusals)
{
  t_refused = 0;
  t_refusals = refusals;
  t_atLeast = atLeast;
  // A negative count becomes 0, because below zero means that nothing is refused.
  t_allowed = allowed < 0 ? 0 : allowed;
}

RefusedAllocations::~RefusedAllocations()
{
  t_allowed = -1;
}

long RefusedAllocations::refused() const
{
  return t_refused;
}
