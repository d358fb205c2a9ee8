#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/HxProcessHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcHeap = true;
#else
constexpr bool kGlibcHeap = false;
#endif

#if defined(__GLIBC__)
// The heap's arenas, as the C library lists them.
int arenaCount()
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

// Starts threads that each allocate, all alive at once, and answers the arenas then.
int arenasAfterThreadsAllocate(int threads)
{
  std::vector<std::thread> started;
  std::vector<void*> blocks(threads);
  std::mutex mutex;
  std::condition_variable allocated;
  int done = 0;
  for (int t = 0; t < threads; ++t)
    started.emplace_back([&, t] {
      blocks[t] = std::malloc(4096);
      std::memset(blocks[t], t, 4096);
      // A thread that ended would hand its arena on: all stay until all have allocated.
      std::unique_lock<std::mutex> lock(mutex);
      if (++done == threads)
        allocated.notify_all();
      allocated.wait(lock, [&] { return done == threads; });
    });
  for (std::thread& thread : started)
    thread.join();
  const int arenas = arenaCount();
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
#endif

bool environmentBoundsArenas()
{
  return std::getenv("MALLOC_ARENA_MAX") || std::getenv("GLIBC_TUNABLES");
}

TEST(ProcessHeap, ThreadsShareTheArenasTheBoundAllows)
{
#if defined(__GLIBC__)
  if (!kGlibcHeap || environmentBoundsArenas())
    GTEST_SKIP() << "the heap is not glibc's, or the environment bounds its arenas";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each case runs in a fresh process: arenas, once made, stay.
  struct Case
  {
    int bound;
    int threads;
    int atMost;
    int atLeast;
  };
  const Case cases[] = {
      {2, 8, 2, 1},  // the main arena and one the threads share
      {0, 8, 64, 5}, // no bound: most threads take an arena of their own
  };
  for (const Case& c : cases)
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
#else
  GTEST_SKIP() << "the heap is not glibc's";
#endif
}

TEST(ProcessHeap, FreedPagesOfAnotherThreadsArenaGoBack)
{
#if defined(__GLIBC__)
  if (!kGlibcHeap)
    GTEST_SKIP() << "the heap is not glibc's";
  // Blocks below the size the heap maps on its own, allocated and written on a thread of
  // their own, so that they lie in that thread's arena.
  constexpr std::size_t kBlock = 64 << 10, kBlocks = 512;
  std::vector<void*> blocks(kBlocks);
  std::thread([&] {
    for (void*& block : blocks) {
      block = std::malloc(kBlock);
      std::memset(block, 1, kBlock);
    }
  }).join();
  // Every other block freed: the holes lie between blocks in use, which keep the heap's top.
  for (std::size_t b = 0; b < kBlocks; b += 2) {
    std::free(blocks[b]);
    blocks[b] = nullptr;
  }
  const long before = residentKiB();
  HxProcessHeap::returnFreedPages();
  const long after = residentKiB();
  for (void* block : blocks)
    std::free(block);
  // 16 MiB were freed; all but the chunk headers' pages go back.
  EXPECT_GT(before - after, 12 * 1024) << "resident before " << before << " KiB, after " << after << " KiB";
#else
  GTEST_SKIP() << "the heap is not glibc's";
#endif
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
