// Metafile arrays in the chunk heap: a chunk's memory goes back once every array cut from it
// is freed, on whichever thread.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "format/HxSrVisArrayWrapper.h"
#include "kit/HxChunkHeap.h"

TEST(MetafileArrayHeap, ChunksGoBackOnceTheirArraysAreFreedOnAnyThread)
{
  if (!HxChunkHeap::cutsChunks())
    GTEST_SKIP() << "the C library's allocator holds the arrays";
  const std::size_t chunksBefore = HxChunkHeap::chunksInUse();
  const std::size_t mappedBefore = HxChunkHeap::mappedBytes();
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
  EXPECT_GT(HxChunkHeap::chunksInUse(), chunksBefore + 2);
  EXPECT_GT(HxChunkHeap::mappedBytes(), mappedBefore);
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    ASSERT_EQ(arrays[i].count(), (i % 50 == 0 ? 60000 : 500 + i) + 3);
    EXPECT_EQ(arrays[i].dataAs<float>()[arrays[i].count() - 1], float(i));
  }
  // Freed on this thread, all but one: its chunk alone stays.
  for (std::size_t i = 1; i < arrays.size(); ++i)
    arrays[i].clearArray();
  EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore + 0) << "the first array was mapped alone";
  EXPECT_GT(HxChunkHeap::mappedBytes(), mappedBefore);
  arrays[0].clearArray();
  EXPECT_EQ(HxChunkHeap::mappedBytes(), mappedBefore);

  // A thread's chunk stays while the thread cuts from it, and goes once both are done.
  void* kept = nullptr;
  std::thread cutter([&] { kept = HxChunkHeap::allocate(100); });
  cutter.join();
  EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore + 1);
  HxChunkHeap::release(kept);
  EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore);
}
