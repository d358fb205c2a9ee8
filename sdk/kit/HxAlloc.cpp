#include "kit/HxAlloc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kit/HxAllocArena.h"

void* hxrxAlloc(size_t size)
{
  if (void* block = HxAllocArena::allocate(size))
    return block;
  return std::malloc(size ? size : 1);
}

void* hxrxRealloc(void* block, size_t newSize, size_t oldSize)
{
  if (!HxAllocArenaScope::holds(block))
    return std::realloc(block, newSize ? newSize : 1);
  // An arena block does not know its size: the caller's old size says what to keep.
  void* moved = hxrxAlloc(newSize);
  if (!moved)
    return nullptr;
  std::memcpy(moved, block, std::min({newSize, oldSize, HxAllocArena::roomAfter(block)}));
  HxAllocArena::release(block);
  return moved;
}

void hxrxFree(void* block)
{
  if (HxAllocArenaScope::holds(block))
    HxAllocArena::release(block);
  else
    std::free(block);
}
