#include "kit/HxChunkHeap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kChunkBytes = std::size_t(1) << 20;
// Larger blocks are mapped alone, so that a chunk leaves at most this much unused at its end.
constexpr std::size_t kLargestCut = kChunkBytes / 8;
constexpr std::size_t kAlign = 16;
// What a chunk's count starts at while a thread cuts blocks from it; the thread takes off the
// rest, less the blocks it cut, when it moves on.
constexpr std::int64_t kServing = std::int64_t(1) << 62;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kChunksUsed = false; // the sanitizers watch every block of the C library's heap
#else
constexpr bool kChunksUsed = true;
#endif

struct alignas(64) Chunk
{
  // Blocks still live, plus kServing while a thread cuts from the chunk.
  std::atomic<std::int64_t> live;
};

// Ahead of every block: the bytes it holds, and for a block mapped alone its mapping's length
// (0 for a block cut from a chunk, kFromLibrary for one of the C library's heap).
struct BlockHeader
{
  std::uint64_t capacity;
  std::uint64_t mappedLength;
};
constexpr std::uint64_t kFromLibrary = ~std::uint64_t(0);
constexpr std::size_t kHeaderBytes = sizeof(BlockHeader);
static_assert(kHeaderBytes % kAlign == 0 && sizeof(Chunk) % kAlign == 0, "blocks stay aligned");

std::atomic<std::size_t> g_chunks{0};
std::atomic<std::size_t> g_mappedBytes{0};

std::size_t roundUp(std::size_t bytes, std::size_t step)
{
  return (bytes + step - 1) & ~(step - 1);
}

BlockHeader* headerOf(void* block)
{
  return reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - kHeaderBytes);
}

char* chunkOf(const void* at)
{
  return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(at) & ~(std::uintptr_t(kChunkBytes) - 1));
}

// A chunk that starts on a multiple of its size, so that a block's chunk is its address rounded
// down: twice the size is mapped and the ends are given back.
char* mapChunk()
{
  void* range = mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (range == MAP_FAILED)
    return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(range);
  const std::uintptr_t aligned = roundUp(start, kChunkBytes);
  if (aligned > start)
    munmap(range, aligned - start);
  if (const std::size_t after = start + kChunkBytes - aligned)
    munmap(reinterpret_cast<void*>(aligned + kChunkBytes), after);
  auto* chunk = new (reinterpret_cast<void*>(aligned)) Chunk();
  chunk->live.store(kServing, std::memory_order_relaxed);
  g_chunks.fetch_add(1, std::memory_order_relaxed);
  return reinterpret_cast<char*>(aligned);
}

void dropCount(char* chunk, std::int64_t count)
{
  auto* header = reinterpret_cast<Chunk*>(chunk);
  if (header->live.fetch_sub(count, std::memory_order_acq_rel) != count)
    return;
  munmap(chunk, kChunkBytes);
  g_chunks.fetch_sub(1, std::memory_order_relaxed);
}

// The calling thread's place in its chunk; the chunk is left when the thread ends.
struct Cutter
{
  char* chunk = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  std::int64_t cut = 0;

  ~Cutter() { leaveChunk(); }

  void leaveChunk()
  {
    if (!chunk)
      return;
    char* left = chunk;
    const std::int64_t rest = kServing - cut;
    chunk = next = end = nullptr;
    cut = 0;
    dropCount(left, rest);
  }

  // `bytes` (header included, aligned) from the chunk, or a new one; null without memory.
  char* take(std::size_t bytes)
  {
    if (std::size_t(end - next) < bytes) {
      leaveChunk();
      char* fresh = mapChunk();
      if (!fresh)
        return nullptr;
      chunk = fresh;
      next = fresh + sizeof(Chunk);
      end = fresh + kChunkBytes;
    }
    char* at = next;
    next += bytes;
    ++cut;
    return at;
  }

  // Whether the block is the last one cut from this thread's chunk, which can grow or shrink
  // in place.
  bool endsAtNext(const BlockHeader* header) const
  {
    return chunk && reinterpret_cast<const char*>(header) + kHeaderBytes + header->capacity == next;
  }
};
thread_local Cutter t_cutter;
thread_local int t_scopes = 0;

void* mapAlone(std::size_t bytes)
{
  static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  const std::size_t length = roundUp(bytes + kHeaderBytes, page);
  void* range = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (range == MAP_FAILED)
    return nullptr;
  auto* header = new (range) BlockHeader{length - kHeaderBytes, length};
  g_mappedBytes.fetch_add(length, std::memory_order_relaxed);
  return reinterpret_cast<char*>(header) + kHeaderBytes;
}

// A mapped block resized by the system, moved where it must be; null where it cannot be.
void* remapAlone(BlockHeader* header, std::size_t bytes)
{
  static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  const std::size_t length = roundUp(bytes + kHeaderBytes, page);
  const std::size_t old = header->mappedLength;
  if (length == old)
    return reinterpret_cast<char*>(header) + kHeaderBytes;
  void* moved = mremap(header, old, length, MREMAP_MAYMOVE);
  if (moved == MAP_FAILED)
    return nullptr;
  auto* now = static_cast<BlockHeader*>(moved);
  now->capacity = length - kHeaderBytes;
  now->mappedLength = length;
  g_mappedBytes.fetch_add(length - old, std::memory_order_relaxed);
  return reinterpret_cast<char*>(now) + kHeaderBytes;
}

} // namespace

void* HxChunkHeap::allocate(std::size_t bytes) noexcept
{
  if (!bytes)
    return nullptr;
  if (!kChunksUsed)
    return std::malloc(bytes);
  const std::size_t capacity = roundUp(bytes, kAlign);
  if (capacity + kHeaderBytes > kLargestCut)
    return mapAlone(bytes);
  char* at = t_cutter.take(capacity + kHeaderBytes);
  if (!at)
    return nullptr;
  new (at) BlockHeader{capacity, 0};
  return at + kHeaderBytes;
}

void HxChunkHeap::release(void* block) noexcept
{
  if (!block)
    return;
  if (!kChunksUsed) {
    std::free(block);
    return;
  }
  BlockHeader* header = headerOf(block);
  if (header->mappedLength == kFromLibrary) {
    std::free(header);
    return;
  }
  if (const std::size_t length = header->mappedLength) {
    munmap(header, length);
    g_mappedBytes.fetch_sub(length, std::memory_order_relaxed);
    return;
  }
  dropCount(chunkOf(header), 1);
}

void* HxChunkHeap::reallocate(void* block, std::size_t bytes) noexcept
{
  if (!kChunksUsed) {
    if (bytes)
      return std::realloc(block, bytes);
    std::free(block);
    return nullptr;
  }
  if (!block)
    return allocate(bytes);
  if (!bytes) {
    release(block);
    return nullptr;
  }
  BlockHeader* header = headerOf(block);
  const std::size_t capacity = roundUp(bytes, kAlign);
  if (header->mappedLength == kFromLibrary) {
    auto* moved = static_cast<BlockHeader*>(std::realloc(header, capacity + kHeaderBytes));
    if (!moved)
      return nullptr;
    moved->capacity = capacity;
    return reinterpret_cast<char*>(moved) + kHeaderBytes;
  }
  if (header->mappedLength && capacity + kHeaderBytes > kLargestCut)
    return remapAlone(header, bytes);
  Cutter& cutter = t_cutter;
  // The last block of this thread's chunk grows and shrinks in place where the chunk has room.
  if (!header->mappedLength && cutter.endsAtNext(header) && capacity + kHeaderBytes <= kLargestCut &&
      std::size_t(cutter.end - static_cast<char*>(block)) >= capacity) {
    cutter.next = static_cast<char*>(block) + capacity;
    header->capacity = capacity;
    return block;
  }
  // Another block keeps its bytes where it shrinks: they go with its chunk.
  if (!header->mappedLength && capacity <= header->capacity)
    return block;
  void* moved = allocate(bytes);
  if (!moved)
    return nullptr;
  std::memcpy(moved, block, std::min<std::size_t>(header->capacity, bytes));
  release(block);
  return moved;
}

HxChunkHeap::CutScope::CutScope() noexcept
{
  ++t_scopes;
}

HxChunkHeap::CutScope::~CutScope()
{
  --t_scopes;
}

void* HxChunkHeap::allocateScoped(std::size_t bytes) noexcept
{
  if (!kChunksUsed || t_scopes > 0)
    return allocate(bytes);
  if (!bytes)
    return nullptr;
  const std::size_t capacity = roundUp(bytes, kAlign);
  auto* header = static_cast<BlockHeader*>(std::malloc(capacity + kHeaderBytes));
  if (!header)
    return nullptr;
  *header = BlockHeader{capacity, kFromLibrary};
  return reinterpret_cast<char*>(header) + kHeaderBytes;
}

bool HxChunkHeap::cutsChunks() noexcept
{
  return kChunksUsed;
}

std::size_t HxChunkHeap::chunksInUse() noexcept
{
  return g_chunks.load(std::memory_order_relaxed);
}

std::size_t HxChunkHeap::mappedBytes() noexcept
{
  return g_mappedBytes.load(std::memory_order_relaxed);
}
