#pragma once

#include <atomic>

#include "kit/HxKitExport.h"

// Header of an HxArray buffer; the items follow it directly. Arrays share buffers
// and count their holders; an array that changes items first takes a private copy.
struct HXKIT_EXPORT HxArrayBuffer
{
  // Holders of the buffer; changed and read only atomically.
  std::atomic<int> m_nRefCounter;
  // Above 0: capacities are rounded up to a multiple of it; 0 or below: growth by
  // its negation in percent of the current length.
  int m_nGrowBy;
  // Items the buffer has room for.
  unsigned int m_nAllocated;
  // Items in use.
  unsigned int m_nLength;

  // Where every array starts: no items, no room, never given back. Arrays on it
  // do not count themselves (its count stays 1). Its grow setting is what a new
  // array passes on to its first buffer of its own.
  static HxArrayBuffer g_empty_array_buffer;
};

static_assert(sizeof(HxArrayBuffer) == 16, "array items start 16 bytes after the buffer header");
