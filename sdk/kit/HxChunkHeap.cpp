#include "kit/HxChunkHeap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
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
  // The bytes of blocks freed since its free pages last went back, whether a thread gives them
  // back now, and the sweeps asked for meanwhile (kSweepRuns, kSweepToLastPage).
  std::atomic<std::int64_t> freedSinceSweep;
  std::atomic<bool> sweeping;
  std::atomic<unsigned> sweepsAsked;
};

// Ahead of every block: the bytes it holds, and for a block mapped alone its mapping's length
// (0 for a block cut from a chunk, kFromLibrary for one of the C library's heap).
struct BlockHeader
{
  std::uint64_t capacity;
  std::uint64_t mappedLength;
};
constexpr std::uint64_t kFromLibrary = ~std::uint64_t(0);
// A block of a chunk that was freed, and one whose pages went back to the system with those of
// the freed blocks after it, which it now spans.
constexpr std::uint64_t kFreed = kFromLibrary - 1;
constexpr std::uint64_t kSwept = kFromLibrary - 2;
constexpr std::size_t kHeaderBytes = sizeof(BlockHeader);
// A chunk's arrays are freed in another order than they were cut, and the few that stay (those
// of what is not drawn yet) would keep the whole chunk resident: each time a quarter of it was
// freed, the runs of free pages long enough to be worth a call go back, and all free pages
// once no more than a few blocks are live.
constexpr std::int64_t kSweptAfterBytes = std::int64_t(kChunkBytes / 4);
constexpr std::size_t kSweptRunPages = 4;
constexpr std::int64_t kLastSweeps = 8;
constexpr unsigned kSweepRuns = 1;
constexpr unsigned kSweepToLastPage = 2;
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
  chunk->freedSinceSweep.store(0, std::memory_order_relaxed);
  chunk->sweeping.store(false, std::memory_order_relaxed);
  chunk->sweepsAsked.store(0, std::memory_order_relaxed);
  g_chunks.fetch_add(1, std::memory_order_relaxed);
  return reinterpret_cast<char*>(aligned);
}

std::uint64_t stateOf(const BlockHeader* header)
{
  return __atomic_load_n(&header->mappedLength, __ATOMIC_ACQUIRE);
}

// Gives back the pages that lie wholly inside the runs of freed blocks of a chunk no thread
// cuts from any more; each run becomes one swept block spanning it, so that later walks step
// over it. Live blocks and their headers are left alone: other threads may free them meanwhile.
// A chunk is never cut again once its thread left it, so what is given back stays unused.
void sweep(char* chunk, std::size_t runPages)
{
  static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  char* const end = chunk + kChunkBytes;
  char* run = nullptr;
  // Whether the run holds a block freed since the last sweep: a run swept whole has no pages left.
  bool freedSince = false;
  auto giveBack = [&](char* runEnd) {
    const auto from = roundUp(reinterpret_cast<std::uintptr_t>(run) + kHeaderBytes, page);
    const auto to = reinterpret_cast<std::uintptr_t>(runEnd) & ~(page - 1);
    // A run too short to be worth a call now stays freed, for a later sweep to give back.
    const bool givesBack = freedSince && to >= from + runPages * page;
    if (givesBack)
      madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    auto* first = reinterpret_cast<BlockHeader*>(run);
    first->capacity = std::uint64_t(runEnd - run) - kHeaderBytes;
    const bool nothingLeft = givesBack || !freedSince || to <= from;
    __atomic_store_n(&first->mappedLength, nothingLeft ? kSwept : kFreed, __ATOMIC_RELAXED);
    run = nullptr;
    freedSince = false;
  };
  char* at = chunk + sizeof(Chunk);
  // Past the last block cut, the chunk holds zeros.
  while (at + kHeaderBytes <= end) {
    auto* header = reinterpret_cast<BlockHeader*>(at);
    const std::uint64_t capacity = header->capacity;
    if (!capacity || capacity > std::uint64_t(end - at) - kHeaderBytes)
      break;
    const std::uint64_t state = stateOf(header);
    if (state == kFreed || state == kSwept) {
      run = run ? run : at;
      freedSince = freedSince || state == kFreed;
    } else if (run) {
      giveBack(at);
    }
    at += kHeaderBytes + capacity;
  }
  if (run)
    giveBack(std::min(at, end));
}

// Chunks seldom touch (each is cut from a mapping twice its size, whose ends go back): each
// goes alone.
void unmapChunk(char* chunk)
{
  munmap(chunk, kChunkBytes);
  g_chunks.fetch_sub(1, std::memory_order_relaxed);
}

// Whether a count dropped from `seen` to `live` went through one at which a block freed alone
// sweeps the chunk to its last page: a power of two no more than kLastSweeps. A batch that
// drops many at once thus sweeps as the blocks freed one by one would.
bool passesLastSweep(std::int64_t seen, std::int64_t live)
{
  const std::int64_t top = std::min(seen - 1, kLastSweeps);
  if (live <= 0 || live > top)
    return false;
  std::int64_t power = 1;
  while (power * 2 <= top)
    power *= 2;
  return power >= live;
}

// Sweeps the chunk, or leaves the sweep to the thread sweeping it now, which sweeps again
// before it lets go: blocks freed meanwhile may lie behind its walk, and skipped, their pages
// would stay until the chunk's last block went.
void sweepOnce(Chunk* header, char* chunk, bool toLastPage)
{
  header->sweepsAsked.fetch_or(toLastPage ? kSweepToLastPage : kSweepRuns);
  while (header->sweepsAsked.load() != 0 && !header->sweeping.exchange(true)) {
    if (const unsigned asked = header->sweepsAsked.exchange(0)) {
      header->freedSinceSweep.store(0, std::memory_order_relaxed);
      sweep(chunk, (asked & kSweepToLastPage) ? 1 : kSweptRunPages);
    }
    header->sweeping.store(false);
  }
}

// Takes `count` blocks of `bytes` off the chunk's count, sweeping it when that is due; answers
// whether the chunk is empty now, for the caller to unmap.
[[nodiscard]] bool dropCount(char* chunk, std::int64_t count, std::int64_t bytes = 0)
{
  auto* header = reinterpret_cast<Chunk*>(chunk);
  const bool quarterFreed =
      bytes && header->freedSinceSweep.fetch_add(bytes, std::memory_order_relaxed) + bytes >= kSweptAfterBytes;
  std::int64_t seen = header->live.load(std::memory_order_relaxed);
  std::int64_t live = 0;
  bool last = false, sweepNow = false;
  // A sweep holds a count of its own meanwhile, so that the chunk stays mapped however many
  // blocks other threads free; a chunk a thread still cuts from is left alone.
  do {
    live = seen - count;
    last = passesLastSweep(seen, live);
    sweepNow = last || (quarterFreed && live > 0 && live < kServing / 2);
  } while (!header->live.compare_exchange_weak(seen, sweepNow ? live + 1 : live, std::memory_order_acq_rel,
                                               std::memory_order_relaxed));
  if (!sweepNow)
    return live == 0;
  sweepOnce(header, chunk, last);
  return header->live.fetch_sub(1, std::memory_order_acq_rel) == 1;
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
    // A sweep's walk ends where no block was cut.
    if (end - next >= std::ptrdiff_t(kHeaderBytes))
      reinterpret_cast<BlockHeader*>(next)->capacity = 0;
    const std::int64_t rest = kServing - cut;
    chunk = next = end = nullptr;
    cut = 0;
    if (dropCount(left, rest))
      unmapChunk(left);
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

// The blocks mapped alone from `from` on that touch in the address space, each the next one's
// start, unmapped by one call; answers the first after them.
std::size_t unmapTouchingBlocks(BlockHeader* const* headers, std::size_t from, std::size_t count)
{
  char* const first = reinterpret_cast<char*>(headers[from]);
  std::size_t length = headers[from]->mappedLength;
  std::size_t next = from + 1;
  for (; next < count && reinterpret_cast<char*>(headers[next]) == first + length; ++next) {
    const std::uint64_t state = headers[next]->mappedLength;
    if (state == 0 || state == kFromLibrary)
      break;
    length += state;
  }
  munmap(first, length);
  g_mappedBytes.fetch_sub(length, std::memory_order_relaxed);
  return next;
}

// Marks freed the blocks from `from` on that were cut from the chunk of the first, adding up
// their bytes; answers the first after them. Nothing of a block is read once it is marked: a
// sweep on another thread may give its pages back at once.
std::size_t markFreedInChunk(BlockHeader* const* headers, std::size_t from, std::size_t count, std::int64_t& bytes)
{
  char* const chunk = chunkOf(headers[from]);
  std::size_t next = from;
  for (; next < count && chunkOf(headers[next]) == chunk && headers[next]->mappedLength == 0; ++next) {
    bytes += std::int64_t(headers[next]->capacity + kHeaderBytes);
    __atomic_store_n(&headers[next]->mappedLength, kFreed, __ATOMIC_RELEASE);
  }
  return next;
}

// Frees blocks sorted by address: each chunk's blocks are all marked before its count drops
// once, so that its sweep finds their runs whole.
void releaseSorted(BlockHeader* const* headers, std::size_t count)
{
  for (std::size_t at = 0; at < count;) {
    const std::uint64_t state = headers[at]->mappedLength;
    if (state == kFromLibrary) {
      std::free(headers[at++]);
    } else if (state) {
      at = unmapTouchingBlocks(headers, at, count);
    } else {
      char* const chunk = chunkOf(headers[at]);
      std::int64_t bytes = 0;
      const std::size_t next = markFreedInChunk(headers, at, count, bytes);
      if (dropCount(chunk, std::int64_t(next - at), bytes))
        unmapChunk(chunk);
      at = next;
    }
  }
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
  const auto bytes = std::int64_t(header->capacity + kHeaderBytes);
  __atomic_store_n(&header->mappedLength, kFreed, __ATOMIC_RELEASE);
  if (char* chunk = chunkOf(header); dropCount(chunk, 1, bytes))
    unmapChunk(chunk);
}

void HxChunkHeap::releaseAll(void* const* blocks, std::size_t count) noexcept
{
  if (!kChunksUsed) {
    for (std::size_t b = 0; b < count; ++b)
      std::free(blocks[b]);
    return;
  }
  std::unique_ptr<BlockHeader*[]> headers(new (std::nothrow) BlockHeader*[count]);
  if (!headers) {
    // Without room to sort them, one by one.
    for (std::size_t b = 0; b < count; ++b)
      release(blocks[b]);
    return;
  }
  std::size_t held = 0;
  for (std::size_t b = 0; b < count; ++b)
    if (blocks[b])
      headers[held++] = headerOf(blocks[b]);
  std::sort(headers.get(), headers.get() + held, std::less<BlockHeader*>());
  releaseSorted(headers.get(), held);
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
