#pragma once
// A heap for arrays that live a short while beside blocks that stay.
//
// The drawing's vertex arrays live only until the next stage holds them (a metafile, then a
// GL buffer), while the records, containers and lists made beside them live as long as the
// drawing. Taken from the C library's heap, on threads that work side by side, the freed
// arrays leave holes among those smaller blocks that keep nearly every page of the threads'
// heaps resident. Such arrays are cut instead from chunks of their own, the calling thread's
// chunk at a time; a chunk goes back to the system once every block cut from it is freed, and
// large blocks are mapped alone. Blocks may be freed and grown on any thread. The pages of
// freed blocks go back before their chunk does: arrays are seldom freed in the order they were
// cut, and a few that stay would keep a whole chunk resident.

#include <cstddef>
#include <new>

#include "kit/HxKitExport.h"

namespace HxChunkHeap {

// A block of at least `bytes` bytes, aligned for any scalar; null when no memory is to be had
// or `bytes` is 0.
HXKIT_EXPORT void* allocate(std::size_t bytes) noexcept;
// The block holding the first min(old, bytes) bytes of `block`, which is gone unless null is
// answered; `block` may be null, and 0 bytes frees it (answering null).
HXKIT_EXPORT void* reallocate(void* block, std::size_t bytes) noexcept;
// Frees a block of allocate or reallocate; null is ignored.
HXKIT_EXPORT void release(void* block) noexcept;
// Frees `count` blocks as release would, null ones ignored, with fewer calls to the system:
// the blocks of a chunk give back their pages together, and blocks mapped alone that touch in
// the address space are unmapped together.
HXKIT_EXPORT void releaseAll(void* const* blocks, std::size_t count) noexcept;

// Whether blocks are cut from chunks at all: under the sanitizers every block is the C
// library's, so that they watch it.
HXKIT_EXPORT bool cutsChunks() noexcept;
// The chunks of any thread that still hold blocks or serve a thread, and the bytes of blocks
// mapped alone, for tests and statistics.
HXKIT_EXPORT std::size_t chunksInUse() noexcept;
HXKIT_EXPORT std::size_t mappedBytes() noexcept;

// While a scope lasts on a thread, the thread's Allocator blocks come from the chunks; outside
// any, from the C library's heap, which reuses a freed block at once. A vector that grows block
// by block grows outside, and moves into the chunks once it has its size.
class HXKIT_EXPORT CutScope
{
public:
  CutScope() noexcept;
  ~CutScope();
  CutScope(const CutScope&) = delete;
  CutScope& operator=(const CutScope&) = delete;
};
// A block as allocate's, from the chunks within a scope and from the C library's heap outside;
// release frees either.
HXKIT_EXPORT void* allocateScoped(std::size_t bytes) noexcept;

// A standard allocator over allocateScoped, for the vectors of such arrays.
template <class T>
struct Allocator
{
  using value_type = T;
  Allocator() noexcept = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept
  {}
  T* allocate(std::size_t n)
  {
    if (n > std::size_t(-1) / sizeof(T))
      throw std::bad_alloc();
    void* block = HxChunkHeap::allocateScoped(n * sizeof(T));
    if (!block && n)
      throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t) noexcept { HxChunkHeap::release(block); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept
  {
    return true;
  }
  template <class U>
  bool operator!=(const Allocator<U>&) const noexcept
  {
    return false;
  }
};

} // namespace HxChunkHeap
