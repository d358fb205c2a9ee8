#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "kit/HxAlloc.h"
#include "kit/HxAllocArena.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKIP_WITHOUT_ARENAS() GTEST_SKIP() << "the sanitizers keep every block in their own allocator"
#else
#define SKIP_WITHOUT_ARENAS() static_cast<void>(0)
#endif

bool aligned(const void* block)
{
  return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

TEST(HxAllocArenaTest, SmallBlocksInsideAScopeComeFromTheArenaAndOthersDoNot)
{
  SKIP_WITHOUT_ARENAS();
  void* before = hxrxAlloc(24);
  EXPECT_FALSE(HxAllocArenaScope::holds(before)) << "no scope, no arena";
  std::vector<void*> cut;
  void* large = nullptr;
  void* paused = nullptr;
  void* nested = nullptr;
  {
    const HxAllocArenaScope scope;
    for (std::size_t size : {0, 1, 8, 24, 40, 1000})
      cut.push_back(hxrxAlloc(size));
    large = hxrxAlloc(64 * 1024);
    {
      const HxAllocArenaScope::Pause pause;
      paused = hxrxAlloc(24);
      const HxAllocArenaScope inner; // the innermost one decides
      nested = hxrxAlloc(24);
    }
    cut.push_back(::operator new(48)); // the global operators go through the kit allocator
  }
  for (void* block : cut) {
    EXPECT_TRUE(HxAllocArenaScope::holds(block));
    EXPECT_TRUE(aligned(block));
  }
  for (std::size_t i = 1; i < cut.size(); ++i)
    EXPECT_NE(cut[i - 1], cut[i]) << "even empty blocks are distinct";
  EXPECT_FALSE(HxAllocArenaScope::holds(large)) << "large blocks come from the C library";
  EXPECT_FALSE(HxAllocArenaScope::holds(paused));
  EXPECT_TRUE(HxAllocArenaScope::holds(nested));
  void* after = hxrxAlloc(24);
  EXPECT_FALSE(HxAllocArenaScope::holds(after)) << "the scope has ended";

  for (void* block : cut)
    hxrxFree(block);
  for (void* block : {before, large, paused, nested, after})
    hxrxFree(block);
}

TEST(HxAllocArenaTest, ReallocationOfAnArenaBlockKeepsItsContents)
{
  SKIP_WITHOUT_ARENAS();
  char* block = nullptr;
  {
    const HxAllocArenaScope scope;
    block = static_cast<char*>(hxrxAlloc(16));
    std::memcpy(block, "arena block 16b", 16);
    block = static_cast<char*>(hxrxRealloc(block, 32, 16));
    ASSERT_TRUE(HxAllocArenaScope::holds(block)) << "a small block stays in the arena";
    EXPECT_STREQ(block, "arena block 16b");
  }
  // Outside the scope a block from the arena moves to the C library.
  block = static_cast<char*>(hxrxRealloc(block, 1 << 20, 32));
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(HxAllocArenaScope::holds(block));
  EXPECT_STREQ(block, "arena block 16b");
  hxrxFree(block);
}

TEST(HxAllocArenaTest, AChunkGoesBackOnceItsLastBlockIsFreedOnAnyThread)
{
  SKIP_WITHOUT_ARENAS();
  const std::size_t chunksBefore = HxAllocArenaScope::chunksInUse();
  std::vector<void*> blocks;
  // Cut on a thread that ends before its blocks are freed, as a reading thread does.
  std::thread cutter([&] {
    const HxAllocArenaScope scope;
    for (int i = 0; i < 100000; ++i) // more than one chunk's worth
      blocks.push_back(hxrxAlloc(32));
  });
  cutter.join();
  ASSERT_EQ(blocks.size(), 100000u);
  EXPECT_GT(HxAllocArenaScope::chunksInUse(), chunksBefore + 1);
  // Written and read back: every block is its own.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    std::memcpy(blocks[i], &i, sizeof(i));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    std::size_t held = 0;
    std::memcpy(&held, blocks[i], sizeof(held));
    ASSERT_EQ(held, i);
  }
  std::thread freer([&] {
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
      hxrxFree(blocks[i]);
  });
  freer.join();
  EXPECT_GT(HxAllocArenaScope::chunksInUse(), chunksBefore) << "the last chunk still holds a block";
  hxrxFree(blocks.back());
  EXPECT_EQ(HxAllocArenaScope::chunksInUse(), chunksBefore);

  // A chunk given back is handed out again, and its blocks are usable.
  const HxAllocArenaScope scope;
  auto* again = static_cast<std::uint64_t*>(hxrxAlloc(sizeof(std::uint64_t)));
  ASSERT_TRUE(HxAllocArenaScope::holds(again));
  *again = 42;
  EXPECT_EQ(*again, 42u);
  hxrxFree(again);
}

// The address space the process maps now, in bytes.
std::size_t mappedBytes()
{
  std::size_t pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1)
      pages = 0;
    std::fclose(statm);
  }
  return pages * std::size_t(sysconf(_SC_PAGESIZE));
}

// Run in a process of its own by the test below: under an address-space limit of the
// headroom it is given over what the process maps, it cuts blocks of the size asked for
// and says how many the arenas held.
TEST(HxAllocArenaLimitProbe, CutsBlocksUnderTheLimitItIsGiven)
{
  const char* headroom = std::getenv("HFN_ARENA_PROBE_HEADROOM_MIB");
  if (!headroom)
    GTEST_SKIP() << "run by AReadUnderAnAddressSpaceLimitKeepsItsArenas in a process of its own";
  const std::size_t blocks = std::strtoull(std::getenv("HFN_ARENA_PROBE_BLOCKS"), nullptr, 10);
  const rlim_t limit = mappedBytes() + (rlim_t(std::strtoull(headroom, nullptr, 10)) << 20);
  const rlimit asked{limit, limit};
  ASSERT_EQ(setrlimit(RLIMIT_AS, &asked), 0);
  std::vector<void*> cut;
  cut.reserve(blocks);
  std::size_t held = 0;
  {
    const HxAllocArenaScope scope;
    for (std::size_t i = 0; i < blocks; ++i) {
      cut.push_back(hxrxAlloc(1000));
      ASSERT_NE(cut.back(), nullptr);
      std::memset(cut.back(), int(i), 1000);
      held += HxAllocArenaScope::holds(cut.back());
    }
  }
  for (void* block : cut)
    hxrxFree(block);
  std::printf("held %zu of %zu\n", held, blocks);
}

struct LimitCase
{
  unsigned headroomMiB;
  std::size_t blocks;
  bool arenasHold;
};

// Where the process may not reserve the arenas' whole range (a container's or ulimit's
// limit), the arenas reserve what the read needs in growing ranges instead of leaving
// every block to the C library, and the log says so once; where not even a chunk can be
// had, the log says that too.
TEST(HxAllocArenaTest, AReadUnderAnAddressSpaceLimitKeepsItsArenas)
{
  SKIP_WITHOUT_ARENAS();
  const LimitCase cases[] = {
      {2048, 600000, true}, // 600 MB of blocks: more than the first limited range holds
      {3, 1000, false},     // not even two chunks of room
  };
  for (const LimitCase& c : cases) {
    const std::string command = "HFN_ARENA_PROBE_HEADROOM_MIB=" + std::to_string(c.headroomMiB) +
                                " HFN_ARENA_PROBE_BLOCKS=" + std::to_string(c.blocks) + " /proc/" +
                                std::to_string(getpid()) + "/exe --gtest_filter=HxAllocArenaLimitProbe.* 2>&1";
    FILE* probe = popen(command.c_str(), "r");
    ASSERT_NE(probe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), probe))
      output += buffer;
    EXPECT_EQ(pclose(probe), 0) << output;
    const std::string held = "held " + std::to_string(c.arenasHold ? c.blocks : 0) + " of " + std::to_string(c.blocks);
    EXPECT_NE(output.find(held), std::string::npos) << output;
    const std::size_t grows = output.find("reserves them in ranges as they grow");
    EXPECT_NE(grows, std::string::npos) << output;
    EXPECT_EQ(output.find("reserves them in ranges as they grow", grows + 1), std::string::npos) << "said once";
    const std::size_t said = output.find("could not reserve address space");
    EXPECT_EQ(said != std::string::npos, !c.arenasHold) << output;
    if (said != std::string::npos) {
      EXPECT_EQ(output.find("could not reserve address space", said + 1), std::string::npos) << "said once";
    }
  }
}

} // namespace
