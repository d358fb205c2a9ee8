#pragma once
// Where the bytes of metafile arrays live.
//
// Most arrays live only until a GL buffer holds their bytes, while the containers, records
// and lists around them live as long as their metafile. Taken from the C library's heap, on
// the threads that build metafiles side by side, the freed arrays leave holes among those
// smaller blocks that keep nearly every page of the threads' heaps resident. Arrays are cut
// instead from chunks of their own, the calling thread's chunk at a time; a chunk goes back
// to the system once every array cut from it is freed, and large arrays are mapped alone.
// Blocks may be freed and grown on any thread.

#include <cstddef>

namespace HxSrVisArrayHeap {

// A block of at least `bytes` bytes, aligned for any scalar; null when no memory is to be had
// or `bytes` is 0.
void* allocate(std::size_t bytes) noexcept;
// The block holding the first min(old, bytes) bytes of `block`, which is gone unless null is
// answered; `block` may be null, and 0 bytes frees it (answering null).
void* reallocate(void* block, std::size_t bytes) noexcept;
// Frees a block of allocate or reallocate; null is ignored.
void release(void* block) noexcept;

// The chunks of any thread that still hold arrays or serve a thread, and the bytes of arrays
// mapped alone, for tests and statistics.
std::size_t chunksInUse() noexcept;
std::size_t mappedBytes() noexcept;

} // namespace HxSrVisArrayHeap
