// Worker threads that are always joined: starts the system refuses are threads fewer, and what
// the work lets out reaches the caller.
#include "kit/HxWorkerThreads.h"

#include "ThreadStarts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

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

} // namespace
