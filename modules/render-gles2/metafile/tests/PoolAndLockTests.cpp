// The writers pool and the conditional locks, with real threads.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "writer/HxSrVisMetafileWritersPool.h"
#include "writer/HxSrVisMtContext.h"
#include "writer/HxSrVisMutex.h"

namespace {

using Pool = HxSrVisMetafileWritersPool;

TEST(MetafileWritersPool, LendsTrackedWritersUpToTheLimit)
{
  Pool pool(nullptr, 4);
  std::vector<HxSrVisMetafileWriter*> taken;
  // The first four writers fill the limit, and the fifth is still lent, but the pool does not
  // count it.
  for (int i = 0; i < 5; ++i)
    taken.push_back(pool.take());
  // The first writer taken is the one whose settings later writers copy.
  EXPECT_EQ(taken[0], pool.configurationWriter());
  EXPECT_EQ(pool.count(), 4u);
  EXPECT_TRUE(pool.isBusy(taken[3]));
  EXPECT_FALSE(pool.isBusy(taken[4])); // untracked, deleted when given back
  for (auto* w : taken)
    pool.give(w);
  // Giving back the fifth writer does not add it, since the pool already holds its four.
  EXPECT_EQ(pool.count(), 4u);
  EXPECT_EQ(pool.take(), taken[0]); // first given back, first reused
  EXPECT_EQ(pool.take(), taken[1]);
}

// Entries: a taken tracked writer has its busy entry until it is given back; an entry made
// apart is counted until it is freed, with its writer.
TEST(MetafileWritersPool, EntriesHoldTheWritersTheyCount)
{
  // With a limit of 2 the third writer taken is untracked and has no entry to find.
  Pool pool(nullptr, 2);
  HxSrVisMetafileWriter* tracked[2] = {pool.take(), pool.take()};
  HxSrVisMetafileWriter* untracked = pool.take();
  for (HxSrVisMetafileWriter* w : tracked) {
    ASSERT_NE(pool.findEntry(w), nullptr);
    EXPECT_EQ(pool.findEntry(w)->writer, w);
  }
  EXPECT_EQ(pool.findEntry(untracked), nullptr);
  EXPECT_EQ(pool.findEntry(nullptr), nullptr);
  // Moves the writer out of the busy list, the one that findEntry searches.
  pool.give(tracked[0]);
  EXPECT_EQ(pool.findEntry(tracked[0]), nullptr) << "free again";
  EXPECT_EQ(pool.findEntry(tracked[1])->writer, tracked[1]) << "the list is sound after the unlink";

  Pool::WriterEntry* made = pool.allocEntry(nullptr);
  ASSERT_NE(made->writer, nullptr) << "a new writer for none";
  EXPECT_EQ(made->next, nullptr);
  // An entry made directly counts at once, even past the limit of 2, although it is not linked
  // into a list.
  EXPECT_EQ(pool.count(), 3u);
  EXPECT_EQ(pool.findEntry(made->writer), nullptr) << "in neither list";
  pool.freeEntry(made);
  EXPECT_EQ(pool.count(), 2u);
  pool.give(untracked); // the pool is full: deleted
  pool.give(tracked[1]);
  EXPECT_EQ(pool.count(), 2u);
  // Free writers come back in the order they were given, and tracked[0] was given back first.
  EXPECT_EQ(pool.take(), tracked[0]);
  EXPECT_EQ(pool.take(), tracked[1]);
}

// A writer given back twice stays one free writer of the pool: below the limit it is not
// adopted a second time, at the limit it is not deleted under the pool's free list.
TEST(MetafileWritersPool, AWriterGivenBackTwiceStaysOneFreeWriter)
{
  // A limit of 1 means the pool is full at the second give, and a limit of 4 leaves room. These
  // are the two cases in which a repeated give could go wrong.
  for (uint32_t limit : {1u, 4u}) {
    SCOPED_TRACE(limit);
    Pool pool(nullptr, limit);
    HxSrVisMetafileWriter* w = pool.take();
    pool.give(w);
    pool.give(w);
    EXPECT_EQ(pool.count(), 1u);
    EXPECT_TRUE(pool.isFree(w));
    EXPECT_EQ(pool.take(), w);
    // With the one free writer lent again, this has to be another object: untracked at limit 1, a
    // new tracked one at limit 4.
    HxSrVisMetafileWriter* next = pool.take();
    EXPECT_NE(next, w) << "one entry for the writer, not two";
    pool.give(next);
    pool.give(w);
  }
}

TEST(MetafileWritersPool, NewWritersCopyTheConfiguration)
{
  Pool pool(nullptr, 3);
  HxSrVisMetafileWriter* config = pool.take();
  // The settings are changed while the configuration writer is lent and before the next take,
  // which is when a new writer copies them.
  config->setFlags(HxSrVisMetafileWriter::kFloatArrays | HxSrVisMetafileWriter::kKeepTraits |
                   HxSrVisMetafileWriter::kLockTraitFlags);
  config->setVertexLimits(1000, 2000);
  HxSrVisMetafileWriter* other = pool.take();
  EXPECT_TRUE(other->flags() & HxSrVisMetafileWriter::kFloatArrays);
  EXPECT_FALSE(other->flags() & HxSrVisMetafileWriter::kKeepTraits); // locked out
  // Asking with true gives the first of the two limits set above.
  EXPECT_EQ(other->vertexLimit(true), 1000u);
  pool.give(other);
  pool.give(config);
}

TEST(MetafileWritersPool, LimitsAndClearingKeepTheConfigurationWriter)
{
  struct Row
  {
    uint32_t limit;
    uint32_t resetTo;
    uint32_t countAfter;
  };
  // Four free writers are cut down to two. A limit of 0 counts as 1, both when resetting and when
  // constructing, and raising the limit from 0 to 3 creates no writers.
  const Row rows[] = {{4, 2, 2}, {4, 0, 1}, {1, 1, 1}, {0, 3, 1}};
  for (const Row& r : rows) {
    Pool pool(nullptr, r.limit);
    std::vector<HxSrVisMetafileWriter*> taken;
    // Takes as many writers as the pool can track, at least one, so that it is full before the
    // limit changes.
    for (uint32_t i = 0; i < std::max(r.limit, 1u); ++i)
      taken.push_back(pool.take());
    // The writers go back first, so the reset finds them free.
    for (auto* w : taken)
      pool.give(w);
    pool.resetLimit(r.resetTo);
    EXPECT_EQ(pool.count(), r.countAfter) << r.limit << " -> " << r.resetTo;
    EXPECT_EQ(pool.limit(), std::max(r.resetTo, 1u));
    // Clearing spares the configuration writer, so one writer is left whatever the limit.
    pool.clearPool();
    EXPECT_EQ(pool.count(), 1u);
    EXPECT_EQ(pool.take(), pool.configurationWriter());
  }
}

TEST(MetafileLocks, LockOnlyWhileLockingIsOnForTheId)
{
  HxSrVisMtContext context;
  HxSrVisMutex<0> lock(&context);
  EXPECT_FALSE(lock.shouldLock());
  context.setFlags(HxSrVisMtContext::kLockingOn);
  // The flag alone is not enough: the lock's id must also be selected by the context's mask.
  EXPECT_FALSE(lock.shouldLock()); // mask 0
  context.setLockMask(~0u);
  EXPECT_TRUE(lock.shouldLock());
  {
    // With the flag and the mask both set, the guard really locks, and a mutex exists while it is
    // held.
    HxSrVisAutoLock guard(lock);
    EXPECT_TRUE(guard.locked());
    EXPECT_TRUE(lock.hasMutex());
  }
  context.reset(); // a reset context detaches every lock bound to it
  EXPECT_FALSE(lock.shouldLock());
  HxSrVisMutex<0> unbound;
  EXPECT_FALSE(unbound.shouldLock());
  // Clearing a lock that has no mutex changes nothing, however often it is done.
  unbound.clear();
  unbound.clear();
  EXPECT_FALSE(unbound.hasMutex());
}

TEST(MetafileLocks, ConcurrentFirstUseCreatesOneMutex)
{
  // Whether the threads collide depends on timing, so the race is run twenty times, each time on a
  // lock that has no mutex yet.
  for (int round = 0; round < 20; ++round) {
    HxSrVisMutexImpl lock;
    std::atomic<bool> go{false};
    std::vector<std::recursive_mutex*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&, t] {
        // The threads spin until the flag goes up, so that they reach create() as close together
        // as possible.
        while (!go.load()) {}
        // Each thread writes only its own slot of a vector sized beforehand, so the slots need no
        // lock, and they are read after the joins.
        seen[t] = &lock.create();
      });
    go = true;
    for (auto& th : threads)
      th.join();
    // The set drops equal addresses, so a size of 1 means that all eight threads got the same
    // mutex.
    EXPECT_EQ(std::set<std::recursive_mutex*>(seen.begin(), seen.end()).size(), 1u);
  }
}

TEST(MetafileWritersPool, WorkerThreadsShareThePoolUnderItsLock)
{
  HxSrVisMtContext context;
  context.setFlags(HxSrVisMtContext::kLockingOn);
  context.setLockMask(~0u);
  Pool pool(&context, 4);
  std::atomic<int> writes{0};
  std::vector<std::thread> threads;
  // Eight threads share a pool of four, so writers may be lent untracked while others are reused.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        HxSrVisMetafileWriter* w = pool.take();
        // Every write has a container of its own, so only the pool and its writers are shared
        // between threads.
        HxSrVisFlatMetafileContainer container;
        w->beginWriting(&container, false);
        w->appendMetafile(uint64_t(i) + 100);
        w->completeWriting(false);
        // The single record holds an eight-byte id, which leaves one byte of the nine for the
        // rest. Two threads on one writer would mix their output and miss this size.
        if (container.size() == 9)
          ++writes;
        pool.give(w);
      }
    });
  for (auto& th : threads)
    th.join();
  // Eight threads times 200 writes. Failed writes are only left out of the atomic count, and the
  // check is made here, after the joins.
  EXPECT_EQ(writes.load(), 1600);
  EXPECT_LE(pool.count(), 4u); // writers beyond the limit were lent untracked
  EXPECT_TRUE(pool.lock().hasMutex());
  Pool single(nullptr, 2);
  single.give(single.take());
  EXPECT_FALSE(single.lock().hasMutex()); // never locks without a context
}

} // namespace
