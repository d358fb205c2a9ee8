#pragma once

#include <cstddef>
#include <new>

#include "kit/HxKitExport.h"

// The kit allocator. Every block of the program and its modules comes from here
// (the global allocation operators are routed through it), so a block may be freed
// by a library other than the one that allocated it.
extern "C" {
// A block of at least `size` bytes aligned for any fundamental type, or null when
// memory runs out. A size of 0 still gives a distinct block.
HXKIT_EXPORT void* hxrxAlloc(size_t size);
// Grows or shrinks a block, keeping its contents up to the smaller size; null when
// memory runs out, the old block then stays valid. A null block allocates.
HXKIT_EXPORT void* hxrxRealloc(void* block, size_t newSize, size_t oldSize);
// Gives a block back; null is ignored.
HXKIT_EXPORT void hxrxFree(void* block);
}

// A kit block for a class's own operator new, which must throw rather than answer null.
inline void* hxrxAllocOrThrow(size_t size)
{
  if (void* block = hxrxAlloc(size))
    return block;
  throw std::bad_alloc();
}
