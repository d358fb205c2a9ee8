#pragma once

#include <cstddef>

#include "kit/HxKitExport.h"

// Arenas of the kit allocator. While a thread is inside an HxAllocArenaScope, its
// small blocks are cut one after another from large chunks of its own instead of
// coming from the C library's allocator, which grows the heaps of its threads a
// page at a time, each growth taking the process's memory-map lock while the other
// threads fault their pages in. Such blocks are freed like any other (hxrxFree,
// from any thread, at any time); a chunk's memory goes back to the system once
// every block cut from it is freed, not block by block, so scopes are meant for
// data that lives about as long as its neighbours (the instances and values a
// reader makes for one model). Scopes and pauses nest: the innermost one says
// whether blocks are cut; a thread keeps its chunk while any scope lasts.
class HXKIT_EXPORT HxAllocArenaScope
{
public:
  HxAllocArenaScope() noexcept;
  ~HxAllocArenaScope();
  HxAllocArenaScope(const HxAllocArenaScope&) = delete;
  HxAllocArenaScope& operator=(const HxAllocArenaScope&) = delete;

  // Within a scope, the blocks of a stretch of temporary work (a record's text split
  // into tokens) come from the C library again, so they do not keep a chunk alive.
  class HXKIT_EXPORT Pause
  {
  public:
    Pause() noexcept;
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

  private:
    bool m_wasCutting;
  };

  // True for a block cut from an arena chunk.
  static bool holds(const void* block) noexcept;
  // Chunks that still hold live blocks or serve a scope.
  static std::size_t chunksInUse() noexcept;

private:
  bool m_wasCutting;
};

namespace HxAllocArena {
// The kit allocator's side of the arenas: a block from the calling thread's chunk
// when it is inside a scope and the size is small, null otherwise.
void* allocate(std::size_t size) noexcept;
// The bytes from a block that holds() answered true for to the end of its chunk.
std::size_t roomAfter(const void* block) noexcept;
// Frees a block that holds() answered true for.
void release(void* block) noexcept;
} // namespace HxAllocArena
