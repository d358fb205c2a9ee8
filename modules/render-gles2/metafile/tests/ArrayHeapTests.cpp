// The heap of metafile arrays: blocks keep their bytes as they grow and shrink, in place, moved
// or mapped alone, and a chunk's memory goes back once every block cut from it is freed, on
// whichever thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "format/HxSrVisArrayHeap.h"
#include "format/HxSrVisArrayWrapper.h"

namespace {

// Fills a block with a pattern of its own, to be checked after it moved.
void fill(void* block, std::size_t bytes, std::uint8_t seed)
{
  auto* at = static_cast<std::uint8_t*>(block);
  for (std::size_t i = 0; i < bytes; ++i)
    at[i] = std::uint8_t(seed + i * 7);
}

bool holds(const void* block, std::size_t bytes, std::uint8_t seed)
{
  const auto* at = static_cast<const std::uint8_t*>(block);
  for (std::size_t i = 0; i < bytes; ++i)
    if (at[i] != std::uint8_t(seed + i * 7))
      return false;
  return true;
}

// Under the sanitizers the heap hands every block to the C library's allocator.
bool chunksUsed()
{
  bool used = false;
  std::thread probe([&] {
    const std::size_t before = HxSrVisArrayHeap::chunksInUse();
    void* block = HxSrVisArrayHeap::allocate(64);
    used = HxSrVisArrayHeap::chunksInUse() > before;
    HxSrVisArrayHeap::release(block);
  });
  probe.join();
  return used;
}

} // namespace

TEST(ArrayHeap, BlocksKeepTheirBytesAsTheyGrowAndShrink)
{
  struct Step
  {
    const char* what;
    std::size_t from, to;
  };
  // From a chunk to a chunk, across to a block mapped alone and back, and within each.
  const Step steps[] = {{"grows in its chunk", 40, 3000},       {"grows past the chunks' largest", 3000, 400000},
                        {"grows mapped alone", 400000, 900000}, {"shrinks mapped alone", 900000, 300000},
                        {"shrinks into a chunk", 300000, 5000}, {"shrinks in its chunk", 5000, 24}};
  for (const bool last : {true, false}) {
    void* block = HxSrVisArrayHeap::allocate(steps[0].from);
    ASSERT_NE(block, nullptr);
    fill(block, steps[0].from, 3);
    for (const Step& step : steps) {
      // A block cut after this one keeps it from growing in place.
      void* after = last ? nullptr : HxSrVisArrayHeap::allocate(32);
      block = HxSrVisArrayHeap::reallocate(block, step.to);
      ASSERT_NE(block, nullptr) << step.what;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << step.what;
      EXPECT_TRUE(holds(block, std::min(step.from, step.to), 3)) << step.what << (last ? "" : ", not the last block");
      fill(block, step.to, 3);
      HxSrVisArrayHeap::release(after);
    }
    EXPECT_EQ(HxSrVisArrayHeap::reallocate(block, 0), nullptr) << "0 bytes frees the block";
  }
  EXPECT_EQ(HxSrVisArrayHeap::allocate(0), nullptr);
  HxSrVisArrayHeap::release(nullptr);
}

TEST(ArrayHeap, ChunksGoBackOnceTheirBlocksAreFreedOnAnyThread)
{
  if (!chunksUsed())
    GTEST_SKIP() << "the C library's allocator holds the arrays";
  const std::size_t chunksBefore = HxSrVisArrayHeap::chunksInUse();
  const std::size_t mappedBefore = HxSrVisArrayHeap::mappedBytes();
  // A builder's arrays: several chunks' worth, a few mapped alone, made on a thread that ends.
  std::vector<HxSrVisArrayWrapper> arrays(600);
  std::thread builder([&] {
    for (std::size_t i = 0; i < arrays.size(); ++i) {
      std::vector<float> values(i % 50 == 0 ? 60000 : 500 + i, float(i));
      arrays[i].setArray(HxSrVisArrayWrapper::kVertexes, values.data(), std::uint32_t(values.size()),
                         HxSrVisArrayWrapper::kDs32);
      // Grown as the writer grows them, beside the other arrays.
      arrays[i].concatArray(values.data(), 3, HxSrVisArrayWrapper::kDs32, HxSrVisArrayWrapper::ReallocLogic());
    }
  });
  builder.join();
  EXPECT_GT(HxSrVisArrayHeap::chunksInUse(), chunksBefore + 2);
  EXPECT_GT(HxSrVisArrayHeap::mappedBytes(), mappedBefore);
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    ASSERT_EQ(arrays[i].count(), (i % 50 == 0 ? 60000 : 500 + i) + 3);
    EXPECT_EQ(arrays[i].dataAs<float>()[arrays[i].count() - 1], float(i));
  }
  // Freed on this thread, all but one: its chunk alone stays.
  for (std::size_t i = 1; i < arrays.size(); ++i)
    arrays[i].clearArray();
  EXPECT_EQ(HxSrVisArrayHeap::chunksInUse(), chunksBefore + 0) << "the first array was mapped alone";
  EXPECT_GT(HxSrVisArrayHeap::mappedBytes(), mappedBefore);
  arrays[0].clearArray();
  EXPECT_EQ(HxSrVisArrayHeap::mappedBytes(), mappedBefore);

  // A thread's chunk stays while the thread cuts from it, and goes once both are done.
  void* kept = nullptr;
  std::thread cutter([&] { kept = HxSrVisArrayHeap::allocate(100); });
  cutter.join();
  EXPECT_EQ(HxSrVisArrayHeap::chunksInUse(), chunksBefore + 1);
  HxSrVisArrayHeap::release(kept);
  EXPECT_EQ(HxSrVisArrayHeap::chunksInUse(), chunksBefore);
}
