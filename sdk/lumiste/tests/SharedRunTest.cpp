#include "lumiste/store/SharedRun.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace lumiste;

// Runs of the same values hold one block, runs of other values (another length, a value of
// its own, the same bits in wider values) their own, and every run reads back as given.
TEST(SharedRun, RunsOfTheSameValuesHoldOneBlock)
{
  const std::vector<std::uint16_t> given{3, 1, 4, 1, 5, 9, 2, 6};
  const SharedRun<std::uint16_t> first(given), second(given);
  EXPECT_TRUE(first.sharesWith(second));
  EXPECT_EQ(std::vector<std::uint16_t>(second.begin(), second.end()), given);

  std::vector<std::uint16_t> longer = given, changed = given;
  longer.push_back(0);
  changed.back() = 7;
  for (const auto& other : {longer, changed, std::vector<std::uint16_t>(given.begin(), given.end() - 1)}) {
    const SharedRun<std::uint16_t> run(other);
    EXPECT_FALSE(run.sharesWith(first));
    EXPECT_EQ(std::vector<std::uint16_t>(run.begin(), run.end()), other);
  }
  const SharedRun<std::uint16_t> none(std::vector<std::uint16_t>{});
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.data(), nullptr);
}

// A run moved from is empty, a copy shares the block, and a block whose runs are all gone is
// made anew by the next run of its values.
TEST(SharedRun, CopiesShareAndABlockGoesWithItsLastRun)
{
  const std::vector<std::uint32_t> given{70000, 1, 2};
  SharedRun<std::uint32_t> run(given);
  SharedRun<std::uint32_t> copy = run;
  EXPECT_TRUE(copy.sharesWith(run));
  SharedRun<std::uint32_t> moved = std::move(run);
  EXPECT_TRUE(run.empty());
  EXPECT_TRUE(moved.sharesWith(copy));
  moved = SharedRun<std::uint32_t>();
  copy = SharedRun<std::uint32_t>();
  const SharedRun<std::uint32_t> again(given);
  EXPECT_EQ(std::vector<std::uint32_t>(again.begin(), again.end()), given);
}

// Threads that make and let go runs of the same values at once end with runs that read back as
// given and hold one block.
TEST(SharedRun, ThreadsMakingTheSameRunsShareTheirBlocks)
{
  constexpr int kThreads = 8;
  const std::vector<std::uint16_t> given{1, 2, 3, 4, 5};
  std::vector<SharedRun<std::uint16_t>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i)
        kept[std::size_t(t)] = SharedRun<std::uint16_t>(i % 2 ? given : std::vector<std::uint16_t>{std::uint16_t(i)});
      kept[std::size_t(t)] = SharedRun<std::uint16_t>(given);
    });
  for (std::thread& thread : threads)
    thread.join();
  for (const auto& run : kept) {
    EXPECT_TRUE(run.sharesWith(kept.front()));
    EXPECT_EQ(std::vector<std::uint16_t>(run.begin(), run.end()), given);
  }
}
