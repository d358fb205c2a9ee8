#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

} // namespace
