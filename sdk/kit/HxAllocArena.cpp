#include "kit/HxAllocArena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

// Chunks are cut from address ranges reserved (not committed) as scopes need
// them, so that a block is told from a C library block by a few comparisons.
// The first range is wide enough for any model; where the process may not map
// that much address space (a container's or ulimit's limit), ranges are reserved
// one after another, each twice the last, so that what is reserved stays within
// twice what is used.
constexpr std::size_t kChunkBytes = std::size_t(2) << 20;
constexpr std::size_t kWholeRangeBytes = std::size_t(64) << 30;
constexpr std::size_t kFirstLimitedRangeBytes = std::size_t(256) << 20;
constexpr int kMaxRanges = 32;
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

// The ranges reserved so far; a range is filled in before the count takes it in.
struct ReservedRange
{
  std::atomic<char*> base{nullptr};
  std::atomic<char*> end{nullptr};
};
ReservedRange g_ranges[kMaxRanges];
std::atomic<int> g_rangeCount{0};

// The chunks not yet handed out, and those given back. It allocates nothing, as
// it is reached from the allocator itself, and it is never destroyed, as blocks
// may be freed while the program exits.
struct ChunkStore
{
  std::mutex lock;
  char* next = nullptr; // the next chunk of the newest range
  char* end = nullptr;
  std::size_t nextRangeBytes = kWholeRangeBytes;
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

// A range of at least one chunk, on a chunk boundary (a block's chunk is its
// address rounded down), or null.
char* reserveRange(std::size_t bytes)
{
  void* range = mmap(nullptr, bytes + kChunkBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range == MAP_FAILED)
    return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(range);
  return reinterpret_cast<char*>((start + kChunkBytes - 1) & ~(std::uintptr_t(kChunkBytes) - 1));
}

void sayArenasAreOff()
{
  static const char kMessage[] =
      "hfn: the allocator could not reserve address space for its arenas (is the process's "
      "address space limited?); small blocks come from the C library from now on, which is slower\n";
  // Reached from the allocator itself: nothing here may allocate.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
}

void sayArenasGrowByRanges()
{
  static const char kMessage[] =
      "hfn: the allocator could not reserve its arenas' whole address range (is the process's address space "
      "limited?); it reserves them in ranges as they grow instead\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
}

// A new range to cut chunks from: the whole range at first; where that is refused,
// smaller ones, then each twice the last.
bool reserveLocked(ChunkStore& s)
{
  if (s.reserveFailed)
    return false;
  const int count = g_rangeCount.load(std::memory_order_relaxed);
  std::size_t bytes = s.nextRangeBytes;
  char* base = nullptr;
  if (count < kMaxRanges) {
    base = reserveRange(bytes);
    if (!base && bytes == kWholeRangeBytes) {
      sayArenasGrowByRanges();
      bytes = 2 * kFirstLimitedRangeBytes;
    }
    while (!base && bytes > kChunkBytes)
      base = reserveRange(bytes /= 2);
  }
  if (!base) {
    s.reserveFailed = true;
    sayArenasAreOff();
    return false;
  }
  g_ranges[count].base.store(base, std::memory_order_relaxed);
  g_ranges[count].end.store(base + bytes, std::memory_order_relaxed);
  g_rangeCount.store(count + 1, std::memory_order_release);
  s.next = base;
  s.end = base + bytes;
  s.nextRangeBytes = bytes == kWholeRangeBytes ? kWholeRangeBytes : bytes * 2;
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
    if (s.next == s.end && !reserveLocked(s))
      return nullptr;
    chunk = s.next;
    if (mprotect(chunk, kChunkBytes, PROT_READ | PROT_WRITE) != 0)
      return nullptr;
    s.next += kChunkBytes;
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
  const int count = g_rangeCount.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i)
    if (at >= g_ranges[i].base.load(std::memory_order_relaxed) && at < g_ranges[i].end.load(std::memory_order_relaxed))
      return true;
  return false;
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
