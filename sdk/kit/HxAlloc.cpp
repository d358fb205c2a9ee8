#include "kit/HxAlloc.h"

#include <cstdlib>

void* hxrxAlloc(size_t size)
{
  return std::malloc(size ? size : 1);
}

void* hxrxRealloc(void* block, size_t newSize, size_t /*oldSize*/)
{
  return std::realloc(block, newSize ? newSize : 1);
}

void hxrxFree(void* block)
{
  std::free(block);
}
