// A device's update manager: made only when asked for, and the account it keeps of the
// recordings that end on the device, from any number of threads.
#include "gs/HxGsBaseVectorizeDevice.h"

#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

// Asking with no argument or with false only looks and gives null; true makes the manager, and
// later calls of either kind return that same one.
TEST(HxGsUpdateManager, ADeviceHasOneOnlyWhenAskedAndKeepsIt)
{
  auto pDevice = HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  EXPECT_EQ(pDevice->getUpdateManager(), nullptr);
  EXPECT_EQ(pDevice->getUpdateManager(false), nullptr);
  HxGsUpdateManager* pManager = pDevice->getUpdateManager(true);
  ASSERT_NE(pManager, nullptr);
  EXPECT_EQ(pDevice->getUpdateManager(false), pManager);
  EXPECT_EQ(pDevice->getUpdateManager(true), pManager);
}

TEST(HxGsUpdateManager, CountsRecordingsAndTheirBytes)
{
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  // A size of zero or less still counts as a recording but adds no bytes: 100, -5 and 0 make three
  // recordings of 100 bytes. The total stops at the largest 64-bit value instead of wrapping, so
  // kMost - 1 plus 5 gives kMost, and 7 more leaves it there.
  const struct
  {
    std::vector<std::int64_t> sizes;
    std::int64_t bytes;
  } cases[] = {
      {{}, 0},
      {{100, 28}, 128},
      {{100, -5, 0}, 100},
      {{kMost - 1, 5, 7}, kMost},
  };
  for (const auto& c : cases) {
    HxGsUpdateManager manager;
    for (const std::int64_t size : c.sizes)
      manager.recordingEnded(size);
    EXPECT_EQ(manager.numRecordings(), std::int64_t(c.sizes.size()));
    EXPECT_EQ(manager.memoryUsage(), c.bytes);
    manager.reset();
    EXPECT_EQ(manager.numRecordings(), 0);
    EXPECT_EQ(manager.memoryUsage(), 0);
  }
}

TEST(HxGsUpdateManager, RecordingsEndingOnManyThreadsAreAllCounted)
{
  auto pDevice = HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  std::vector<std::thread> threads;
  // No manager exists yet, so the threads also compete to make it; a second one would lose counts.
  // Four threads of 1000 recordings of 3 bytes give 4000 and 12000.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&pDevice] {
      for (int i = 0; i < 1000; ++i)
        pDevice->getUpdateManager(true)->recordingEnded(3);
    });
  // The threads use `pDevice` by reference, so they must end before the totals are read and before
  // it goes out of scope.
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(pDevice->getUpdateManager()->numRecordings(), 4000);
  EXPECT_EQ(pDevice->getUpdateManager()->memoryUsage(), 12000);
}
