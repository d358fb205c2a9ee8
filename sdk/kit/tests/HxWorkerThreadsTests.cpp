// Worker threads that are always joined: starts the system refuses are threads fewer, and what
// the work lets out reaches the caller.
#include "kit/HxWorkerThreads.h"

#include "ThreadStarts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

TEST(HxWorkerThreadsTest, StartsTheSystemRefusesAreThreadsFewerAndTheStartedOnesAreJoined)
{
  std::atomic<int> done{0};
  const auto work = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++done;
  };
  for (const int allowed : {0, 2}) {
    SCOPED_TRACE(allowed);
    done = 0;
    {
      HxWorkerThreads threads;
      const RefusedThreadStarts refusal(allowed);
      int started = 0;
      for (int i = 0; i < 4; ++i)
        started += threads.start(work) ? 1 : 0;
      EXPECT_EQ(started, allowed);
      EXPECT_EQ(threads.size(), static_cast<std::size_t>(allowed));
      EXPECT_EQ(refusal.refused(), 4 - allowed);
      // Left without a join: the threads are joined as the group goes, never left joinable.
    }
    EXPECT_EQ(done.load(), allowed);
  }
}

TEST(HxWorkerThreadsTest, TheFirstFailureOfTheWorkIsRethrownOnceAllAreDone)
{
  std::atomic<int> done{0};
  HxWorkerThreads threads;
  ASSERT_TRUE(threads.start([] { throw std::runtime_error("out of room"); }));
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(threads.start([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++done;
    }));
  try {
    threads.join();
    ADD_FAILURE() << "the failure is lost";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "out of room");
  }
  EXPECT_EQ(done.load(), 3);
  EXPECT_EQ(threads.size(), 0u);
  threads.join(); // nothing left to rethrow
}

// Every part runs once, on a thread of its own while the system gives them and on the calling
// thread past that; a part's failure, on either, reaches the caller once all are done.
TEST(HxWorkerThreadsTest, EachPartRunsOnceWhateverThreadsTheSystemGives)
{
  constexpr std::size_t kParts = 5;
  for (const int allowed : {0, 2, 4}) {
    SCOPED_TRACE(allowed);
    std::atomic<int> runs[kParts] = {};
    std::atomic<int> onCaller{0};
    const std::thread::id caller = std::this_thread::get_id();
    {
      const RefusedThreadStarts refusal(allowed);
      HxWorkerThreads::runParts(kParts, [&](std::size_t part) {
        ++runs[part];
        onCaller += std::this_thread::get_id() == caller ? 1 : 0;
      });
    }
    for (std::size_t part = 0; part < kParts; ++part)
      EXPECT_EQ(runs[part].load(), 1) << part;
    EXPECT_EQ(onCaller.load(), int(kParts) - allowed);
  }
  for (const std::size_t failing : {std::size_t(0), std::size_t(3)}) {
    SCOPED_TRACE(failing);
    std::atomic<int> done{0};
    EXPECT_THROW(HxWorkerThreads::runParts(kParts,
                                           [&](std::size_t part) {
                                             if (part == failing)
                                               throw std::runtime_error("out of room");
                                             ++done;
                                           }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), int(kParts) - 1);
  }
}

// Memory that runs out once the work goes to threads: a thread that cannot be held is one
// fewer, and what a part lets out, on a thread or on the caller, reaches the caller once every
// thread is joined.
TEST(HxWorkerThreadsTest, MemoryThatRunsOutAmongThePartsReachesTheCaller)
{
  std::atomic<int> runs{0};
  bool outOfMemory = false;
  {
    const MemoryGoneWithThreadStarts gone;
    try {
      HxWorkerThreads::runParts(4, [&](std::size_t) {
        ++runs;
        std::vector<int> room(1000);
        room.back() = 1;
      });
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
    EXPECT_GT(gone.refused(), 0);
  }
  EXPECT_TRUE(outOfMemory);
  EXPECT_GE(runs.load(), 1);
  // Memory is served again once the scope is gone.
  std::vector<int> room(1000);
  EXPECT_EQ(room.size(), 1000u);
}

} // namespace
