#pragma once

#include <cstddef>

#include "kit/HxKitExport.h"

// The C library's heap, which every thread of the process allocates from.
namespace HxProcessHeap {

// Gives the pages the heap holds free back to the system. An import frees far more than it
// keeps (the file's text, the source model, the importer's own meshes), much of it in the
// arenas of threads that are gone; the allocator keeps those pages mapped, and the work that
// follows allocates new ones beside them.
HXKIT_EXPORT void returnFreedPages();

// Bounds the arenas the heap gives the process's threads, unless the environment sets the
// bound itself. Each thread that allocates takes an arena of its own while there are fewer
// than eight a core, and what one thread frees the others never reuse. Called before the
// process starts threads, since arenas already made stay.
HXKIT_EXPORT void limitArenas(int arenas);

// Counts the bytes freed, and gives the heap's free pages back each time a step of them was
// freed since the last time: often enough that memory freed on one thread does not pile up
// while others allocate anew, seldom enough that returning costs nothing measurable.
class HXKIT_EXPORT FreedPages
{
public:
  using Return = void (*)();

  explicit FreedPages(std::size_t step, Return returnPages = &returnFreedPages) : m_step(step), m_return(returnPages) {}

  void noteFreed(std::size_t bytes);
  // Gives the free pages back now, however little was noted since the last time.
  void returnNow();
  std::size_t pendingBytes() const { return m_pending; }

private:
  std::size_t m_step;
  Return m_return;
  std::size_t m_pending = 0;
};

} // namespace HxProcessHeap
