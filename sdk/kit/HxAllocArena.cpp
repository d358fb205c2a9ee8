#include "kit/HxAllocArena.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

// Chunks are cut from one address range reserved (not committed) at the first
// scope, so that a block is told from a C library block by two comparisons.
constexpr std::size_t kChunkBytes = std::size_t(2) << 20;
constexpr std::size_t kReservedBytes = std::size_t(64) << 30;
// Larger blocks are rare and often temporary: they come from the C library.
constexpr std::size_t kLargestBlock = 1024;
constexpr std::size_t kBlockAlign = alignof(std::max_align_t);
// Pages are faulted in this many bytes at a time ahead of the blocks cut, in one
// call instead of one fault per page; a scope's last chunk holds at most this
// much that it has not used.
constexpr std::size_t kFaultAhead = std::size_t(256) << 10;
// What a chunk's count starts at while a scope cuts blocks from it; the scope
// takes off the rest, less the blocks it cut, when it moves on.
constexpr std::int64_t kServing = std::int64_t(1) << 62;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kArenasUsed = false; // the sanitizers watch every block themselves
#else
constexpr bool kArenasUsed = true;
#endif

struct alignas(64) ChunkHeader
{
  // Blocks still live, plus kServing while a scope cuts from the chunk.
  std::atomic<std::int64_t> live;
  // The next chunk given back, while this one waits to be handed out again.
  char* nextGiven;
};
constexpr std::size_t kHeaderBytes = sizeof(ChunkHeader);

std::atomic<char*> g_base{nullptr};
std::atomic<char*> g_end{nullptr};

// The chunks not yet handed out, and those given back. It allocates nothing, as
// it is reached from the allocator itself, and it is never destroyed, as blocks
// may be freed while the program exits.
struct ChunkStore
{
  std::mutex lock;
  char* reservedBase = nullptr;
  std::size_t handedOut = 0;
  char* given = nullptr;
  std::size_t inUse = 0;
  bool reserveFailed = false;
};

ChunkStore& store()
{
  alignas(ChunkStore) static unsigned char storage[sizeof(ChunkStore)];
  static ChunkStore* chunks = new (storage) ChunkStore();
  return *chunks;
}

bool reserveLocked(ChunkStore& s)
{
  if (s.reservedBase || s.reserveFailed)
    return s.reservedBase != nullptr;
  void* range =
      mmap(nullptr, kReservedBytes + kChunkBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED) {
    s.reserveFailed = true;
    return false;
  }
  // Chunks start on a chunk boundary: a block's chunk is its address rounded down.
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(range);
  const std::uintptr_t aligned = (start + kChunkBytes - 1) & ~(std::uintptr_t(kChunkBytes) - 1);
  s.reservedBase = reinterpret_cast<char*>(aligned);
  g_base.store(s.reservedBase, std::memory_order_release);
  g_end.store(s.reservedBase + kReservedBytes, std::memory_order_release);
  return true;
}

// A chunk to cut from, counted as served; null when no memory is to be had.
char* takeChunk()
{
  ChunkStore& s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  char* chunk = nullptr;
  if (s.given) {
    chunk = s.given;
    s.given = reinterpret_cast<ChunkHeader*>(chunk)->nextGiven;
  } else {
    if (!reserveLocked(s) || s.handedOut + kChunkBytes > kReservedBytes)
      return nullptr;
    chunk = s.reservedBase + s.handedOut;
    if (mprotect(chunk, kChunkBytes, PROT_READ | PROT_WRITE) != 0)
      return nullptr;
    s.handedOut += kChunkBytes;
  }
  ++s.inUse;
  auto* header = new (chunk) ChunkHeader();
  header->live.store(kServing, std::memory_order_relaxed);
  header->nextGiven = nullptr;
  return chunk;
}

// The last block of a chunk is gone: its pages go back to the system and the
// chunk waits to be handed out again.
void giveBack(char* chunk)
{
  madvise(chunk, kChunkBytes, MADV_DONTNEED);
  ChunkStore& s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  reinterpret_cast<ChunkHeader*>(chunk)->nextGiven = s.given;
  s.given = chunk;
  --s.inUse;
}

void dropCount(char* chunk, std::int64_t count)
{
  auto* header = reinterpret_cast<ChunkHeader*>(chunk);
  if (header->live.fetch_sub(count, std::memory_order_acq_rel) == count)
    giveBack(chunk);
}

// The calling thread's place in its chunk. Initial-exec: the kit library is
// loaded with the program, and every allocation reads this.
struct Cutter
{
  int depth = 0;
  bool cutting = false;
  char* chunk = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  char* faulted = nullptr;
  std::int64_t cut = 0;

  void leaveChunk()
  {
    if (!chunk)
      return;
    dropCount(chunk, kServing - cut);
    chunk = next = end = faulted = nullptr;
    cut = 0;
  }
};
thread_local Cutter t_cutter __attribute__((tls_model("initial-exec")));

} // namespace

HxAllocArenaScope::HxAllocArenaScope() noexcept : m_wasCutting(t_cutter.cutting)
{
  if (!kArenasUsed)
    return;
  ++t_cutter.depth;
  t_cutter.cutting = true;
}

HxAllocArenaScope::~HxAllocArenaScope()
{
  if (!kArenasUsed)
    return;
  t_cutter.cutting = m_wasCutting;
  if (--t_cutter.depth == 0)
    t_cutter.leaveChunk();
}

HxAllocArenaScope::Pause::Pause() noexcept : m_wasCutting(t_cutter.cutting)
{
  t_cutter.cutting = false;
}

HxAllocArenaScope::Pause::~Pause()
{
  t_cutter.cutting = m_wasCutting;
}

bool HxAllocArenaScope::holds(const void* block) noexcept
{
  const char* at = static_cast<const char*>(block);
  const char* base = g_base.load(std::memory_order_acquire);
  return base && at >= base && at < g_end.load(std::memory_order_relaxed);
}

std::size_t HxAllocArenaScope::chunksInUse() noexcept
{
  ChunkStore& s = store();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.inUse;
}

void* HxAllocArena::allocate(std::size_t size) noexcept
{
  Cutter& c = t_cutter;
  if (!c.cutting || size > kLargestBlock)
    return nullptr;
  const std::size_t bytes = size ? (size + kBlockAlign - 1) & ~(kBlockAlign - 1) : kBlockAlign;
  if (std::size_t(c.end - c.next) < bytes) {
    c.leaveChunk();
    char* chunk = takeChunk();
    if (!chunk)
      return nullptr;
    c.chunk = chunk;
    c.next = chunk + kHeaderBytes;
    c.end = chunk + kChunkBytes;
    c.faulted = chunk;
  }
  char* block = c.next;
  c.next += bytes;
  if (c.next > c.faulted) {
    // Ignored where the system cannot: the pages are then faulted one by one.
#ifdef MADV_POPULATE_WRITE
    madvise(c.faulted, kFaultAhead, MADV_POPULATE_WRITE);
#endif
    c.faulted += kFaultAhead;
  }
  ++c.cut;
  return block;
}

void HxAllocArena::release(void* block) noexcept
{
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block);
  dropCount(reinterpret_cast<char*>(at & ~(std::uintptr_t(kChunkBytes) - 1)), 1);
}

std::size_t HxAllocArena::roomAfter(const void* block) noexcept
{
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block);
  return kChunkBytes - (at & (std::uintptr_t(kChunkBytes) - 1));
}
