// Block pools reuse slots and blocks as promised; counters refuse to go below zero and
// format times and sizes for the statistics overlay.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "core/HxSrRndSgCountedPool.h"
#include "core/HxSrRndSgOptionalLocker.h"
#include "core/HxSrRndSgPrefetchableList.h"
#include "kit/HxError.h"
#include "kit/HxPerfTimer.h"
#include "writer/HxSrVisMtContext.h"
#include "streams/HxSrRndSgStream.h"
#include "streams/HxSrRndSgTransferStream.h"

namespace {

struct Rec
{
  int value = 0;
};
int g_resets = 0;
void hxSrRndSgReset(Rec& r)
{
  r.value = 0;
  ++g_resets;
}

using Pool = HxSrRndSgPrefetcher<Rec, 8>;

TEST(Prefetcher, BlocksFillFreeAndReuseTheLowestSlot)
{
  Pool pool;
  std::vector<Rec*> taken;
  for (int i = 0; i < 8; ++i)
    taken.push_back(pool.take());
  EXPECT_EQ(pool.numFullBlocks(), 1u);
  EXPECT_EQ(pool.numFreeBlocks(), 0u);
  Rec* ninth = pool.take();
  EXPECT_EQ(pool.numFreeBlocks(), 1u);

  // A record back into a full block moves it to the end of the free list, behind the
  // block that was listed first.
  taken[5]->value = 42;
  pool.give(taken[5]);
  EXPECT_EQ(taken[5]->value, 0);
  EXPECT_EQ(pool.numFullBlocks(), 0u);
  EXPECT_EQ(pool.numFreeBlocks(), 2u);
  Rec* tenth = pool.take();
  EXPECT_NE(tenth, taken[5]); // from the second block

  // Giving back the only records of a block frees the block; the lowest free slot of
  // the remaining one is handed out next.
  pool.give(ninth);
  pool.give(tenth);
  EXPECT_EQ(pool.numFreeBlocks(), 1u);
  pool.give(taken[2]);
  EXPECT_EQ(pool.take(), taken[2]);
  EXPECT_EQ(pool.take(), taken[5]);
  EXPECT_EQ(pool.numFreeBlocks(), 0u);
  EXPECT_EQ(pool.numFullBlocks(), 1u);
}

TEST(Prefetcher, CountedPoolRefusesMoreGivesThanTakes)
{
  HxSrRndSgAllocationCounters counters;
  HxSrRndSgCountedPool<Rec, 4, HxSrRndSgAllocationCounters::kRenders, 6> pool;
  pool.bind(nullptr, &counters);
  Rec* a = pool.take();
  Rec* b = pool.take();
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenders), 2u);
  EXPECT_EQ(counters.unitSize(HxSrRndSgAllocationCounters::kRenders), sizeof(Rec));
  pool.give(a);
  counters.setCount(HxSrRndSgAllocationCounters::kRenders, 0);
  try {
    pool.give(b);
    FAIL();
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kSgCountBelowZero);
  }
  pool.take();
  pool.clear();
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenders), 0u);
}

// Lists and links of pooled records take from their pool and give back to it, count as
// the pool counts, and refuse to work without a pool.
struct Item
{
  int value = 0;
  Item* prev = nullptr;
  Item* next = nullptr;
};
void hxSrRndSgReset(Item& item)
{
  item.value = 0;
}

template <class List>
std::vector<int> valuesOf(const List& list)
{
  std::vector<int> values;
  for (const Item* i = list.first(); i; i = i->next)
    values.push_back(i->value);
  return values;
}

TEST(Prefetcher, ListsAndLinksGiveTheirRecordsBack)
{
  HxSrRndSgAllocationCounters counters;
  using Counted = HxSrRndSgCountablePrefetcher<HxSrRndSgPrefetcher<Item, 4>, HxSrRndSgAllocationCounters::kRenders>;
  Counted pool;
  pool.bind(&counters);
  HxSrRndSgPrefetchableList<Item, Counted> list(&pool);
  for (int v = 1; v <= 5; ++v)
    list.append()->value = v;
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenders), 5u);
  EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2, 3, 4, 5}));

  // The records before one move behind the last, in their order.
  list.rotateToFront(list.first()->next->next);
  EXPECT_EQ(valuesOf(list), (std::vector<int>{3, 4, 5, 1, 2}));
  EXPECT_EQ(list.last()->value, 2);
  list.rotateToFront(list.last());
  EXPECT_EQ(valuesOf(list), (std::vector<int>{2, 3, 4, 5, 1}));

  list.removeFirst();
  list.removeLast();
  list.remove(list.first()->next);
  EXPECT_EQ(valuesOf(list), (std::vector<int>{3, 5}));
  EXPECT_EQ(list.last()->value, 5);
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenders), 2u);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenders), 0u);

  {
    HxSrRndSgPrefetchableLink<Item, Counted> link(&pool);
    link.take()->value = 7;
    link.take(); // the first record goes back
    EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenders), 1u);
  }
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kRenders), 0u);

  // A pool that finds its count at zero has the record back all the same: the link lets
  // it go and does not give it twice.
  {
    HxSrRndSgPrefetchableLink<Item, Counted> link(&pool);
    link.take();
    counters.setCount(HxSrRndSgAllocationCounters::kRenders, 0);
    try {
      link.reset();
      ADD_FAILURE();
    } catch (const HxError& e) {
      EXPECT_EQ(e.code(), kSgCountBelowZero);
    }
    EXPECT_FALSE(link);
    link.reset();
  }

  HxSrRndSgPrefetchableList<Item, Counted> unpooled;
  HxSrRndSgPrefetchableLink<Item, Counted> unpooledLink;
  for (const auto& operation : std::vector<std::function<void()>>{[&] { unpooled.append(); }, [&] { unpooled.clear(); },
                                                                  [&] { unpooledLink.reset(); }}) {
    try {
      operation();
      ADD_FAILURE();
    } catch (const HxError& e) {
      EXPECT_EQ(e.code(), kSgMissingObject);
    }
  }
}

// A byte-count pool counts a fixed size per record in bytes, and a give past zero is not an
// error there; a mutexed pool keeps its blocks sound while threads share it with locking on.
struct Shared
{
  uint64_t word = 0;
};
void hxSrRndSgReset(Shared& s)
{
  s.word = 0;
}

TEST(Prefetcher, ByteCountsAndLockedPoolsSharedByThreads)
{
  HxSrRndSgAllocationCounters counters;
  constexpr unsigned kValue = HxSrRndSgAllocationCounters::kPropValueBytes;
  HxSrRndSgByteCountPrefetcher<HxSrRndSgPrefetcher<Rec, 4>, kValue, 40> bytes;
  bytes.bind(&counters);
  Rec* a = bytes.take();
  Rec* b = bytes.take();
  EXPECT_EQ(counters.count(kValue), 80u);
  EXPECT_EQ(counters.unitSize(kValue), 1u);
  bytes.give(a);
  counters.setCount(kValue, 0);
  bytes.give(b);
  EXPECT_EQ(counters.count(kValue), 0u);

  HxSrVisMtContext context;
  context.setFlags(HxSrVisMtContext::kLockingOn);
  context.setLockMask(1u << 14);
  HxSrRndSgMutexedPrefetcher<HxSrRndSgCountablePrefetcher<HxSrRndSgPrefetcher<Shared, 16>, kValue>, HxSrVisMutex<14>>
      pool;
  pool.bind(&context, &counters);
  std::atomic<int> wrong{0}, ready{0};
  std::vector<std::thread> threads;
  for (uint64_t t = 1; t <= 4; ++t)
    threads.emplace_back([&pool, &wrong, &ready, t] {
      ++ready;
      while (ready.load() < 4)
        std::this_thread::yield(); // all at once
      std::vector<Shared*> mine;
      for (int round = 0; round < 2000; ++round) {
        for (int i = 0; i < 20; ++i) {
          mine.push_back(pool.take());
          if (mine.back()->word != 0)
            ++wrong; // handed out twice, or not reset
          mine.back()->word = t;
        }
        for (Shared* s : mine) {
          if (s->word != t)
            ++wrong;
          pool.give(s);
        }
        mine.clear();
      }
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(counters.count(kValue), 0u);
}

// A locker holds its lock only while locking is in force, lets go of it early on unlock,
// and releases what it still holds when it goes; an empty one holds nothing.
TEST(OptionalLocker, HoldsALockInForceUntilUnlockedOrGone)
{
  HxSrVisMtContext context;
  HxSrVisMutex<14> mutex(&context);
  const auto takenElsewhere = [&mutex] {
    bool taken = false;
    std::thread([&] {
      if (mutex.create().try_lock()) {
        mutex.create().unlock();
        taken = true;
      }
    }).join();
    return !taken;
  };
  HxSrRndSgOptionalLocker locker;
  EXPECT_FALSE(locker.locked());
  locker.lock(&mutex);
  EXPECT_FALSE(locker.locked()) << "locking is off";

  context.setFlags(HxSrVisMtContext::kLockingOn);
  context.setLockMask(1u << 14);
  locker.lock(&mutex);
  EXPECT_TRUE(locker.locked());
  EXPECT_TRUE(takenElsewhere());
  locker.unlock();
  EXPECT_FALSE(locker.locked());
  EXPECT_FALSE(takenElsewhere());
  locker.unlock(); // nothing held: nothing to let go
  {
    HxSrRndSgOptionalLocker scoped(&mutex);
    EXPECT_TRUE(takenElsewhere());
  }
  EXPECT_FALSE(takenElsewhere());
  locker.lock(nullptr);
  EXPECT_FALSE(locker.locked());
}

// Each counter's kit timer is made on its first run; every run restarts it, and what it
// measured adds to the accumulated time, which is then shown.
TEST(Counters, TimersAreMadeOnFirstUseAndEachRunAddsUp)
{
  using T = HxSrRndSgPerformanceCounters;
  T perf;
  auto busy = [](int ms) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms)) {}
  };
  EXPECT_EQ(perf.counter(T::kTraverse).timer, nullptr);
  perf.stopTiming(T::kTraverse); // nothing to stop
  EXPECT_EQ(perf.counter(T::kTraverse).accumulated, 0.0);
  perf.startTiming(T::kTraverse);
  busy(3);
  perf.stopTiming(T::kTraverse);
  const T::Counter& c = perf.counter(T::kTraverse);
  ASSERT_NE(c.timer, nullptr);
  const HxPerfTimerBase* first = c.timer;
  const double once = c.accumulated;
  EXPECT_GE(once, 0.003);
  perf.startTiming(T::kTraverse);
  busy(3);
  perf.stopTiming(T::kTraverse);
  EXPECT_EQ(c.timer, first) << "made once";
  EXPECT_LT(c.timer->countedSec(), c.accumulated) << "restarted for the second run";
  EXPECT_EQ(c.accumulated, once + c.timer->countedSec());
  EXPECT_EQ(c.shown, c.accumulated);
  EXPECT_EQ(perf.counter(T::kBalancing).timer, nullptr) << "the others untouched";
}

TEST(Counters, TimeAndSizeTexts)
{
  const std::pair<double, const char*> times[] = {{0.05, "50 msec"}, {0.1, "0.10 sec"},    {60, "60.00 sec"},
                                                  {90, "1.50 min"},  {7200, "2.00 hours"}, {172800, "2.00 days"}};
  for (const auto& t : times)
    EXPECT_EQ(HxSrRndSgPerformanceCounters::getTimeAsString(t.first), t.second);
  const std::pair<uint64_t, const char*> sizes[] = {
      {0, "0 bytes"},       {1023, "1023 bytes"},    {1024, "1.00 Kb"},         {1049599, "1025.00 Kb"},
      {1049600, "1.00 Mb"}, {3ull << 30, "3.00 Gb"}, {2049ull << 30, "2.00 Tb"}};
  for (const auto& s : sizes)
    EXPECT_EQ(HxSrRndSgAllocationCounters::allocationsSummaryAsString(s.first), s.second);
  HxSrRndSgAllocationCounters counters;
  counters.setUnitSize(HxSrRndSgAllocationCounters::kRenders, 100);
  counters.increment(HxSrRndSgAllocationCounters::kRenders, 3);
  counters.increment(HxSrRndSgAllocationCounters::kRenderStreamBytes, 5); // unit 0 until set
  EXPECT_EQ(counters.allocationsSummary(), 300u);
}

TEST(StreamReferences, WorkersTakingAndDroppingReferencesLoseNone)
{
  auto* stream = new HxSrRndSgStream();
  stream->addRef();
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([stream] {
      for (int i = 0; i < 100000; ++i) {
        stream->addRef();
        stream->release();
      }
    });
  for (auto& w : workers)
    w.join();
  EXPECT_EQ(stream->refCount(), 1u);
  // More than 65,535 holders at once are counted too.
  for (int i = 0; i < 70000; ++i)
    stream->addRef();
  EXPECT_EQ(stream->refCount(), 70001u);
  for (int i = 0; i < 70000; ++i)
    stream->release();
  stream->release(); // the last reference frees it
}

// A transfer stream taken from its pool again is another stream: what a player kept for the one
// before (its thick lines' quads) goes when it is given back.
TEST(TransferStreamPool, AStreamGivenBackKeepsNothingAPlayerKeptForIt)
{
  struct Kept : HxBaseMetafileContainer::PlayerCache
  {
    explicit Kept(bool& gone) : m_gone(gone) {}
    ~Kept() override { m_gone = true; }
    bool& m_gone;
  };
  bool gone = false;
  HxSrRndSgTransferStream stream;
  stream.setPlayerCache(new Kept(gone));
  hxSrRndSgReset(stream);
  EXPECT_TRUE(gone);
  EXPECT_EQ(stream.playerCache(), nullptr);
}

} // namespace
