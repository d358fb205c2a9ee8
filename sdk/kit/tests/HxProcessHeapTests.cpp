#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "kit/HxProcessHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <dlfcn.h>
#include <unistd.h>

namespace {

using HxProcessHeap::Allocator;

using JemallocControl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);

// jemalloc's control call, where jemalloc serves this binary.
JemallocControl jemallocControl()
{
  return reinterpret_cast<JemallocControl>(dlsym(RTLD_DEFAULT, "mallctl"));
}

// The allocator this binary was linked with.
Allocator linkedAllocator()
{
#if defined(__SANITIZE_ADDRESS__)
  return Allocator::kOther;
#elif defined(HFN_TEST_JEMALLOC)
  return Allocator::kJemalloc;
#elif defined(__GLIBC__)
  return Allocator::kGlibc;
#else
  return Allocator::kOther;
#endif
}

#if defined(__GLIBC__)
// The heap's arenas, as the C library lists them.
int glibcArenaCount()
{
  char* text = nullptr;
  std::size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  malloc_info(0, stream);
  std::fclose(stream);
  int arenas = 0;
  for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at)
    ++arenas;
  std::free(text);
  return arenas;
}
#endif

// The arena jemalloc gives the calling thread.
unsigned jemallocThreadArena()
{
  unsigned arena = 0;
  std::size_t size = sizeof arena;
  if (jemallocControl()("thread.arena", &arena, &size, nullptr, 0) != 0)
    return ~0u;
  return arena;
}

// Starts threads that each allocate, all alive at once, and answers the arenas they use:
// the heap's arena count under glibc, the distinct arenas of the threads under jemalloc.
int arenasAfterThreadsAllocate(int threads)
{
  std::vector<std::thread> started;
  std::vector<void*> blocks(threads);
  std::vector<unsigned> threadArenas(threads);
  std::mutex mutex;
  std::condition_variable allocated;
  int done = 0;
  const bool jemalloc = HxProcessHeap::allocator() == Allocator::kJemalloc;
  for (int t = 0; t < threads; ++t)
    started.emplace_back([&, t] {
      blocks[t] = std::malloc(4096);
      std::memset(blocks[t], t, 4096);
      if (jemalloc)
        threadArenas[t] = jemallocThreadArena();
      // A thread that ended would hand its arena on: all stay until all have allocated.
      std::unique_lock<std::mutex> lock(mutex);
      if (++done == threads)
        allocated.notify_all();
      allocated.wait(lock, [&] { return done == threads; });
    });
  for (std::thread& thread : started)
    thread.join();
  int arenas = 0;
#if defined(__GLIBC__)
  if (!jemalloc)
    arenas = glibcArenaCount();
#endif
  if (jemalloc)
    arenas = int(std::set<unsigned>(threadArenas.begin(), threadArenas.end()).size());
  for (void* block : blocks)
    std::free(block);
  return arenas;
}

long residentKiB()
{
  long pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm || std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
    resident = -1;
  if (statm)
    std::fclose(statm);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool environmentBoundsArenas()
{
  return std::getenv("MALLOC_ARENA_MAX") || std::getenv("GLIBC_TUNABLES") || std::getenv("MALLOC_CONF");
}

TEST(ProcessHeap, TheAllocatorFoundIsTheOneTheBinaryLinks)
{
  if (std::getenv("LD_PRELOAD"))
    GTEST_SKIP() << "a preloaded allocator replaces the linked one";
  EXPECT_EQ(HxProcessHeap::allocator(), linkedAllocator());
  EXPECT_EQ(jemallocControl() != nullptr, linkedAllocator() == Allocator::kJemalloc);
}

TEST(ProcessHeap, ThreadsShareTheArenasTheBoundAllows)
{
  if (HxProcessHeap::allocator() == Allocator::kOther || environmentBoundsArenas())
    GTEST_SKIP() << "the heap is a sanitizer's, or the environment bounds its arenas";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each case runs in a fresh process: arenas, once made, stay.
  struct Case
  {
    Allocator allocator;
    int bound;
    int threads;
    int atMost;
    int atLeast;
  };
  const Case cases[] = {
      {Allocator::kGlibc, 2, 8, 2, 1},  // the main arena and one the threads share
      {Allocator::kGlibc, 0, 8, 64, 5}, // no bound: most threads take an arena of their own
      // jemalloc's arenas are the program's settings' eight, whatever the call asks for.
      {Allocator::kJemalloc, 0, 24, 8, 2},
      {Allocator::kJemalloc, 2, 24, 8, 3},
  };
  for (const Case& c : cases) {
    if (c.allocator != HxProcessHeap::allocator())
      continue;
    EXPECT_EXIT(
        {
          if (c.bound)
            HxProcessHeap::limitArenas(c.bound);
          const int arenas = arenasAfterThreadsAllocate(c.threads);
          std::fprintf(stderr, "arenas %d\n", arenas);
          std::exit(arenas >= c.atLeast && arenas <= c.atMost ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "arenas")
        << "bound " << c.bound;
  }
}

// Sets how long the jemalloc arena `arena` keeps freed pages, and answers the time it had.
ssize_t setJemallocArenaDecay(unsigned arena, ssize_t milliseconds)
{
  const std::string name = "arena." + std::to_string(arena) + ".dirty_decay_ms";
  ssize_t had = 0;
  std::size_t size = sizeof had;
  jemallocControl()(name.c_str(), &had, &size, &milliseconds, sizeof milliseconds);
  return had;
}

// Allocates 32 MiB in 64 KiB blocks on a thread of their own, so that they lie in that
// thread's arena (below the size the heap maps on its own or caches per thread), frees every
// other one (the holes lie between blocks in use, which keep the heap's top), calls `afterFree`
// and answers how many KiB of resident memory went. With `keepFreed`, a jemalloc arena keeps
// its freed pages ten seconds, as it does without the programs' settings.
long residentKiBGoneAfterHalfIsFreed(void (*afterFree)(), bool keepFreed)
{
  constexpr std::size_t kBlock = 64 << 10, kBlocks = 512;
  const bool jemalloc = HxProcessHeap::allocator() == Allocator::kJemalloc;
  std::vector<void*> blocks(kBlocks);
  unsigned arena = 0;
  ssize_t decay = 0;
  std::thread([&] {
    if (jemalloc && keepFreed) {
      arena = jemallocThreadArena();
      decay = setJemallocArenaDecay(arena, 10000);
    }
    for (void*& block : blocks) {
      block = std::malloc(kBlock);
      std::memset(block, 1, kBlock);
    }
  }).join();
  const long before = residentKiB();
  for (std::size_t b = 0; b < kBlocks; b += 2) {
    std::free(blocks[b]);
    blocks[b] = nullptr;
  }
  afterFree();
  const long after = residentKiB();
  for (void* block : blocks)
    std::free(block);
  if (jemalloc && keepFreed)
    setJemallocArenaDecay(arena, decay);
  return before - after;
}

TEST(ProcessHeap, FreedPagesOfAnotherThreadsArenaGoBack)
{
  if (HxProcessHeap::allocator() == Allocator::kOther)
    GTEST_SKIP() << "the heap is a sanitizer's";
  // 16 MiB were freed; all but the chunk headers' pages go back.
  EXPECT_GT(residentKiBGoneAfterHalfIsFreed(&HxProcessHeap::returnFreedPages, true), 12 * 1024);
}

TEST(ProcessHeap, JemallocGivesFreedPagesBackAtOnceWithTheProgramsSettings)
{
  if (HxProcessHeap::allocator() != Allocator::kJemalloc || std::getenv("MALLOC_CONF"))
    GTEST_SKIP() << "the heap is not jemalloc with the programs' settings";
  EXPECT_GT(residentKiBGoneAfterHalfIsFreed([] {}, false), 12 * 1024);
}

// Two keepers of freed pages, the first made first.
std::optional<HxProcessHeap::FreedPagesKept> g_keepers[2];

TEST(ProcessHeap, JemallocKeepsFreedPagesUntilTheLastKeeperGoes)
{
  if (HxProcessHeap::allocator() != Allocator::kJemalloc || std::getenv("MALLOC_CONF"))
    GTEST_SKIP() << "the heap is not jemalloc with the programs' settings";
  // 16 MiB are freed while both keepers live; then the keepers named go.
  struct Case
  {
    const char* name;
    void (*thenGo)();
    bool givenBack;
  };
  const Case cases[] = {
      {"none goes", [] {}, false},
      {"the second goes", [] { g_keepers[1].reset(); }, false},
      {"the first goes", [] { g_keepers[0].reset(); }, false},
      {"both go", [] { g_keepers[1].reset(), g_keepers[0].reset(); }, true},
  };
  for (const Case& c : cases) {
    g_keepers[0].emplace();
    g_keepers[1].emplace();
    const long gone = residentKiBGoneAfterHalfIsFreed(c.thenGo, false);
    g_keepers[1].reset();
    g_keepers[0].reset();
    if (c.givenBack)
      EXPECT_GT(gone, 12 * 1024) << c.name;
    else
      EXPECT_LT(gone, 8 * 1024) << c.name;
  }
  // Once all went, freed pages go back at once again.
  EXPECT_GT(residentKiBGoneAfterHalfIsFreed([] {}, false), 12 * 1024);
}

TEST(ProcessHeap, BytesInUseFollowBlocksAllocatedAndFreed)
{
  if (HxProcessHeap::allocator() == Allocator::kOther)
    GTEST_SKIP() << "the heap is a sanitizer's";
  // Sizes from a small block to one the heap maps on its own.
  for (std::size_t block : {std::size_t(256), std::size_t(48) << 10, std::size_t(4) << 20}) {
    const std::size_t count = (std::size_t(32) << 20) / block, total = count * block;
    std::vector<void*> blocks(count);
    const std::size_t before = HxProcessHeap::bytesInUse();
    for (void*& b : blocks)
      b = std::malloc(block);
    const std::size_t held = HxProcessHeap::bytesInUse();
    for (void* b : blocks)
      std::free(b);
    const std::size_t after = HxProcessHeap::bytesInUse();
    // jemalloc counts what a thread's cache hands out only when the cache refills: a little lags.
    EXPECT_GT(held, before + total - total / 16) << block << "-byte blocks";
    EXPECT_LT(after, held - total / 2) << block << "-byte blocks";
  }
}

// A clock the test moves, and a return that takes as long as the case says.
std::int64_t g_clock = 0;
std::int64_t g_returnTakes = 0;
int g_returns = 0;
std::int64_t fakeNow()
{
  return g_clock;
}
void countReturn()
{
  ++g_returns;
  g_clock += g_returnTakes;
}

TEST(ProcessHeap, FreedPagesGoBackEachTimeAStepWasFreedAndNotSoonerThanTheirCostAllows)
{
  // Each note frees its bytes a time unit after the one before.
  struct Case
  {
    std::vector<std::size_t> freed;
    std::int64_t returnTakes;
    int returns;
    std::size_t pending;
  };
  const Case cases[] = {
      {{}, 0, 0, 0},
      {{7}, 0, 0, 7},
      {{8}, 0, 1, 0},
      {{3, 3, 3}, 0, 1, 0},
      {{20}, 0, 1, 0},
      {{5, 5, 5, 5}, 0, 2, 0},
      {{5, 5, 5}, 0, 1, 5},
      // A return that takes a unit waits twenty before the next, while the bytes add up.
      {{8, 8, 8}, 1, 1, 16},
      {std::vector<std::size_t>(20, 8), 1, 1, 152},
      {std::vector<std::size_t>(21, 8), 1, 2, 0},
      {std::vector<std::size_t>(22, 8), 1, 2, 8},
  };
  for (const Case& c : cases) {
    g_clock = 0;
    g_returns = 0;
    g_returnTakes = c.returnTakes;
    HxProcessHeap::FreedPages pages(8, &countReturn, &fakeNow);
    for (std::size_t bytes : c.freed) {
      pages.noteFreed(bytes);
      ++g_clock;
    }
    EXPECT_EQ(g_returns, c.returns) << c.freed.size() << " notes";
    EXPECT_EQ(pages.pendingBytes(), c.pending) << c.freed.size() << " notes";
    pages.returnNow();
    EXPECT_EQ(g_returns, c.returns + 1) << "returned now, however little was freed and however soon";
    EXPECT_EQ(pages.pendingBytes(), 0u);
  }
}

} // namespace
