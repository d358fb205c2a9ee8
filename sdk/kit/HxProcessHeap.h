#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/HxKitExport.h"

// The heap that every thread of the process allocates from: the C library's, or jemalloc when
// the program links it (or it is preloaded).
namespace HxProcessHeap {

enum class Allocator
{
  kGlibc,
  kJemalloc,
  // A sanitizer's, or one this kit cannot steer: the calls below leave it alone.
  kOther,
};

// The allocator that serves the process's malloc.
HXKIT_EXPORT Allocator allocator();

// Gives the pages the heap holds free back to the system. An import frees far more than it
// keeps (the file's text, the source model, the importer's own meshes), much of it in the
// arenas of threads that are gone; the allocator keeps those pages mapped, and the work that
// follows allocates new ones beside them.
HXKIT_EXPORT void returnFreedPages();

// While one lives, the pages the heap frees stay with it for a while, for the allocations
// that follow, instead of going back to the system at once: an import frees and allocates
// at a high rate on several threads, and each page given back stops every core the process
// runs on to flush its mapping, and is faulted in and cleared again when next allocated.
// When the last one goes, the heap gives freed pages back at its usual pace again (at once, as
// the programs set it, which gives back those kept). Only jemalloc's heap keeps them.
class HXKIT_EXPORT FreedPagesKept
{
public:
  FreedPagesKept();
  ~FreedPagesKept();
  FreedPagesKept(const FreedPagesKept&) = delete;
  FreedPagesKept& operator=(const FreedPagesKept&) = delete;
};

// Bounds the arenas the heap gives the process's threads, unless the environment sets the
// bound itself. Each thread that allocates takes an arena of its own while there are fewer
// than eight a core, and what one thread frees the others seldom reuse. Called before the
// process starts threads, since arenas already made stay. jemalloc fixes its arenas when it
// starts, before main: there the program's configuration (kit/HxHeapConfiguration.cpp)
// bounds them, and this call changes nothing.
HXKIT_EXPORT void limitArenas(int arenas);

// The bytes the process holds allocated from the heap; 0 where the allocator does not say.
HXKIT_EXPORT std::size_t bytesInUse();

// The steady clock's time in nanoseconds.
HXKIT_EXPORT std::int64_t steadyNanoseconds();

// Counts the bytes freed, and gives the heap's free pages back each time a step of them was
// freed since the last time: often enough that memory freed on one thread does not pile up
// while others allocate anew. Giving back walks every free block of the heap, which takes
// longer the larger the heap: after each time, the next waits kSpacing times as long as it
// took, so that returning takes a small share of the time whatever the model's size.
class HXKIT_EXPORT FreedPages
{
public:
  using Return = void (*)();
  using Now = std::int64_t (*)();
  static constexpr std::int64_t kSpacing = 20;

  explicit FreedPages(std::size_t step, Return returnPages = &returnFreedPages, Now now = &steadyNanoseconds)
      : m_step(step), m_return(returnPages), m_now(now)
  {}

  void noteFreed(std::size_t bytes);
  // Gives the free pages back now, however little was noted since the last time.
  void returnNow();
  std::size_t pendingBytes() const { return m_pending; }

private:
  std::size_t m_step;
  Return m_return;
  Now m_now;
  std::size_t m_pending = 0;
  std::int64_t m_nextReturn = 0;
};

} // namespace HxProcessHeap
