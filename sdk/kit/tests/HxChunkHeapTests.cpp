// The chunk heap: blocks keep their bytes as they grow and shrink, in place, moved, mapped
// alone or from the C library's heap, a scope decides where a thread's allocator blocks come
// from, and a batch of blocks frees as its blocks one by one would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "kit/HxChunkHeap.h"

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

// The resident pages of the 1 MiB chunk that holds the block.
std::size_t residentPagesOfChunk(const void* block)
{
  constexpr std::size_t kChunk = std::size_t(1) << 20;
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  void* chunk = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunk - 1));
  std::vector<unsigned char> pages(kChunk / page);
  if (mincore(chunk, kChunk, pages.data()) != 0)
    return 0;
  return std::size_t(std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; }));
}

} // namespace

TEST(ChunkHeap, BlocksKeepTheirBytesAsTheyGrowAndShrink)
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
    void* block = HxChunkHeap::allocate(steps[0].from);
    ASSERT_NE(block, nullptr);
    fill(block, steps[0].from, 3);
    for (const Step& step : steps) {
      // A block cut after this one keeps it from growing in place.
      void* after = last ? nullptr : HxChunkHeap::allocate(32);
      block = HxChunkHeap::reallocate(block, step.to);
      ASSERT_NE(block, nullptr) << step.what;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << step.what;
      EXPECT_TRUE(holds(block, std::min(step.from, step.to), 3)) << step.what << (last ? "" : ", not the last block");
      fill(block, step.to, 3);
      HxChunkHeap::release(after);
    }
    EXPECT_EQ(HxChunkHeap::reallocate(block, 0), nullptr) << "0 bytes frees the block";
  }
  EXPECT_EQ(HxChunkHeap::allocate(0), nullptr);
  HxChunkHeap::release(nullptr);
}

TEST(ChunkHeap, AScopeCutsTheAllocatorsBlocksFromChunksAndOutsideTheLibraryHoldsThem)
{
  if (!HxChunkHeap::cutsChunks())
    GTEST_SKIP() << "the C library's allocator holds every block";
  using Floats = std::vector<float, HxChunkHeap::Allocator<float>>;
  std::vector<Floats> kept(3);
  std::size_t chunksBefore = 0;
  std::thread worker([&] {
    chunksBefore = HxChunkHeap::chunksInUse();
    // Grown outside a scope, float by float: the library's heap, no chunk.
    Floats grown;
    for (int i = 0; i < 40000; ++i)
      grown.push_back(float(i));
    EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore);
    // Copied once it has its size: into a chunk, or mapped alone when large.
    const HxChunkHeap::CutScope apart;
    kept[0] = Floats(grown.begin(), grown.begin() + 100);
    kept[1] = Floats(grown.begin(), grown.begin() + 3000);
    kept[2] = Floats(grown);
    EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore + 1);
  });
  worker.join();
  EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore + 1) << "the ended thread's chunk holds two blocks";
  for (std::size_t k = 0; k < kept.size(); ++k)
    for (std::size_t i = 0; i < kept[k].size(); i += 97)
      ASSERT_EQ(kept[k][i], float(i));
  kept[0].clear();
  kept[0].shrink_to_fit();
  kept[1] = Floats();
  EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore) << "freed here, the chunk went back";
  // A library block grows and frees through the heap as well.
  void* block = HxChunkHeap::allocateScoped(40);
  fill(block, 40, 9);
  block = HxChunkHeap::reallocate(block, 100000);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(holds(block, 40, 9));
  EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore);
  HxChunkHeap::release(block);
}

// Blocks freed in another order than they were cut, by one thread or several at once: the
// chunk's pages go back while the few blocks that stay keep their bytes, and the chunk goes
// with the last of them.
TEST(ChunkHeap, AChunkGivesBackThePagesOfItsFreedBlocksWhileAFewStay)
{
  if (!HxChunkHeap::cutsChunks())
    GTEST_SKIP() << "the C library's allocator holds every block";
  constexpr std::size_t kBlocks = 300, kBytes = 3000;
  const std::size_t kept[] = {0, 149, 299};
  for (const unsigned freeingThreads : {1u, 4u}) {
    const std::size_t chunksBefore = HxChunkHeap::chunksInUse();
    std::vector<void*> blocks(kBlocks);
    // Cut on a thread that then ends: its chunk is cut from no more.
    std::thread cutter([&] {
      for (std::size_t b = 0; b < kBlocks; ++b) {
        blocks[b] = HxChunkHeap::allocate(kBytes);
        ASSERT_NE(blocks[b], nullptr);
        fill(blocks[b], kBytes, std::uint8_t(b));
      }
    });
    cutter.join();
    ASSERT_EQ(HxChunkHeap::chunksInUse(), chunksBefore + 1) << "the blocks share one chunk";
    const std::size_t residentBefore = residentPagesOfChunk(blocks[0]);
    EXPECT_GT(residentBefore, kBlocks * kBytes / 4096 / 2);
    auto freed = [&](std::size_t b) { return std::find(std::begin(kept), std::end(kept), b) == std::end(kept); };
    std::vector<std::thread> freeing;
    for (unsigned t = 0; t < freeingThreads; ++t)
      freeing.emplace_back([&, t] {
        // Odd blocks first, then even ones, each thread a share of them.
        for (std::size_t pass = 0; pass < 2; ++pass)
          for (std::size_t b = 1 - pass; b < kBlocks; b += 2)
            if (b / 2 % freeingThreads == t && freed(b))
              HxChunkHeap::release(blocks[b]);
      });
    for (std::thread& thread : freeing)
      thread.join();
    const std::size_t residentAfter = residentPagesOfChunk(blocks[0]);
    EXPECT_LE(residentAfter, 3 * 3 + 1) << freeingThreads << " freeing threads: the chunk's page and those of the "
                                        << "blocks that stay, of " << residentBefore;
    for (std::size_t b : kept)
      EXPECT_TRUE(holds(blocks[b], kBytes, std::uint8_t(b))) << "block " << b << ", " << freeingThreads << " threads";
    for (std::size_t b : kept)
      HxChunkHeap::release(blocks[b]);
    EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore) << freeingThreads << " threads";
  }
}

namespace {

struct Block
{
  void* at;
  std::size_t bytes;
  std::uint8_t seed;
};

// Blocks of several chunks with blocks mapped alone among them, cut on a thread that then ends,
// so that their chunks are cut from no more; every `keepEvery`th stays.
void cutMix(std::vector<Block>& freed, std::vector<Block>& kept, std::size_t keepEvery)
{
  std::thread cutter([&] {
    for (std::size_t b = 0; b < 1200; ++b) {
      // Now and then a few large ones in a row, which the system tends to map side by side.
      const std::size_t bytes = b % 100 < 3 ? 200000 + b * 64 : 2000 + b % 7 * 300;
      Block block{HxChunkHeap::allocate(bytes), bytes, std::uint8_t(b)};
      ASSERT_NE(block.at, nullptr);
      fill(block.at, bytes, block.seed);
      (b % keepEvery ? freed : kept).push_back(block);
    }
  });
  cutter.join();
}

std::vector<void*> addressesOf(const std::vector<Block>& blocks)
{
  std::vector<void*> at;
  for (const Block& block : blocks)
    at.push_back(block.at);
  return at;
}

enum class Freeing
{
  OneByOne,
  OneBatch,
  TwoThreadsBatches
};

void release(const std::vector<void*>& blocks, Freeing how)
{
  if (how == Freeing::OneByOne) {
    for (void* block : blocks)
      HxChunkHeap::release(block);
    return;
  }
  if (how == Freeing::OneBatch) {
    HxChunkHeap::releaseAll(blocks.data(), blocks.size());
    return;
  }
  // Every other block to each thread: both free blocks of the same chunks at once.
  std::vector<void*> shares[2];
  for (std::size_t b = 0; b < blocks.size(); ++b)
    shares[b % 2].push_back(blocks[b]);
  std::thread other([&] { HxChunkHeap::releaseAll(shares[1].data(), shares[1].size()); });
  HxChunkHeap::releaseAll(shares[0].data(), shares[0].size());
  other.join();
}

struct Outcome
{
  std::size_t chunks, mappedBytes, residentPages;
};

// Frees the mix but the blocks that stay, then those: what is in use in between.
Outcome freeMix(Freeing how)
{
  const std::size_t chunksBefore = HxChunkHeap::chunksInUse(), mappedBefore = HxChunkHeap::mappedBytes();
  std::vector<Block> freed, kept;
  cutMix(freed, kept, 20);
  std::vector<void*> batch = addressesOf(freed);
  std::shuffle(batch.begin(), batch.end(), std::mt19937(7));
  release(batch, how);
  Outcome outcome{HxChunkHeap::chunksInUse() - chunksBefore, HxChunkHeap::mappedBytes() - mappedBefore, 0};
  for (const Block& block : kept) {
    EXPECT_TRUE(holds(block.at, block.bytes, block.seed)) << "a block that stays, of " << block.bytes << " bytes";
    if (block.bytes < 100000)
      outcome.residentPages = std::max(outcome.residentPages, residentPagesOfChunk(block.at));
  }
  release(addressesOf(kept), how);
  EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore) << "every chunk went back";
  EXPECT_EQ(HxChunkHeap::mappedBytes(), mappedBefore) << "every mapping went back";
  return outcome;
}

} // namespace

// Shuffled, freed by one batch or by two threads' batches of the same chunks at once: what
// stays in use is what one-by-one releases leave, and the chunks keep no more pages resident.
TEST(ChunkHeap, ABatchOfBlocksFreesAsItsBlocksOneByOneWould)
{
  const Outcome oneByOne = freeMix(Freeing::OneByOne);
  if (HxChunkHeap::cutsChunks()) {
    EXPECT_GT(oneByOne.chunks, 1u) << "blocks that stay keep several chunks";
    EXPECT_GT(oneByOne.mappedBytes, 0u) << "and some mappings";
  }
  const struct
  {
    const char* what;
    Freeing how;
  } cases[] = {{"one batch", Freeing::OneBatch}, {"two threads' batches", Freeing::TwoThreadsBatches}};
  for (const auto& c : cases) {
    const Outcome batch = freeMix(c.how);
    EXPECT_EQ(batch.chunks, oneByOne.chunks) << c.what;
    EXPECT_EQ(batch.mappedBytes, oneByOne.mappedBytes) << c.what;
    EXPECT_LE(batch.residentPages, oneByOne.residentPages) << c.what << ": resident pages of a chunk";
  }
}

TEST(ChunkHeap, ABatchIgnoresNullBlocksAndMayBeEmpty)
{
  HxChunkHeap::releaseAll(nullptr, 0);
  const std::size_t chunksBefore = HxChunkHeap::chunksInUse(), mappedBefore = HxChunkHeap::mappedBytes();
  std::thread cutter([&] {
    // A block of a chunk, one mapped alone and one of the C library's heap.
    void* blocks[] = {
        nullptr, HxChunkHeap::allocate(100), nullptr, HxChunkHeap::allocate(300000), HxChunkHeap::allocateScoped(50),
        nullptr};
    for (void* block : {blocks[1], blocks[3], blocks[4]})
      ASSERT_NE(block, nullptr);
    HxChunkHeap::releaseAll(blocks, 6);
  });
  cutter.join();
  EXPECT_EQ(HxChunkHeap::chunksInUse(), chunksBefore);
  EXPECT_EQ(HxChunkHeap::mappedBytes(), mappedBefore);
}
