// The thread-pool loader, the MT context and the worker queue over the "PoolSvc" module.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kit/HxThreads.h"
#include "queries/HxSrRndSgPlanarSectionsBuilder.h"
#include "tasks/HxSrRndSgMtContext.h"
#include "tasks/HxSrRndSgMtQueue.h"

namespace {

// Restores the loader a test replaced.
struct LoaderGuard {
  // Taken when the guard is constructed, so the guard has to be declared before the test installs
  // or uninstalls a loader. The destructor puts it back even when an ASSERT leaves the test early.
  HxSrRndSgThreadPoolLoadingFunc saved = sgGetThreadPoolLoadingFunc();
  ~LoaderGuard() { sgInstallThreadPoolLoadingFunc(saved); }
};

std::atomic<int> g_loads{0};
HxRxThreadPoolServicePtr nullLoader() {
  ++g_loads;
  return HxRxThreadPoolServicePtr();
}

// Work items spread over the workers: item i is the cap area of the unit box cut by a
// plane that depends on i; every item is taken exactly once.
struct Work {
  // The -1 marks an item that nobody has computed, so an index skipped in one of two runs makes
  // their results differ.
  explicit Work(size_t n) : results(n, -1.0) {}
  static void job(uint64_t self) {
    Work& w = *reinterpret_cast<Work*>(self);
    // Records a run in which the context reports its locks off. run() sets onWorker and context
    // before the job starts, because they are read here without synchronisation.
    if (w.onWorker && !w.context->locksId(7)) w.unlockedRun = true;
    // The atomic increment hands each index to one thread. Every thread ends by drawing an index
    // past the end, so with 3000 items and four workers the counter stops at 3004.
    for (size_t i; (i = w.next++) < w.results.size();) {
      HxSrRndSgPlanarSectionsBuilder builder;
      builder.buildFromExtents(HxGeExtents3d({0, 0, 0}, {1, 1, 1}));
      HxSrRndSgPlane cut;
      // The slope repeats every 7 items and the position every 13, so the cuts repeat after 91.
      // Item 8 gets z = -1/7 before normalising and a plane through x = 0.5 + 8/30.
      HxGeVector3d n(-1, -1, -double(i % 7) / 7);
      n.normalizeGetLength();
      cut.set(HxGePoint3d(0.5 + double(i % 13) / 30, 0.5, 0.5), n);
      builder.appendStructuralPlane(cut);
      double area = 0;
      for (const auto* fan : builder.getPlanarFans()) area += fan->area;
      // Threads write different elements of a vector whose size is fixed, so this needs no lock.
      w.results[i] = area;
      ++w.done;
    }
  }
  static void finalize(uint64_t self) {
    Work& w = *reinterpret_cast<Work*>(self);
    ++w.finalized;
    w.finalizerThread = hxGetCurrentThreadId();
    if (w.context && w.context->locksId(7)) w.lockedFinalizer = true;
  }
  std::vector<double> results;
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  std::atomic<int> finalized{0};
  std::atomic<unsigned> finalizerThread{0};
  std::atomic<bool> unlockedRun{false}, lockedFinalizer{false};
  HxSrRndSgMtContext* context = nullptr;
  bool onWorker = false;
};

// Runs the work to its end on a fresh queue and returns a copy of the results. The Work travels as
// a plain integer, so it has to outlive the run.
std::vector<double> run(uint32_t workers, HxSrRndSgMtContext& context, Work& work) {
  HxSrRndSgMtQueue queue;
  queue.setMtContext(&context);
  queue.setNumThreadsManage(workers);
  work.context = &context;
  work.onWorker = workers > 0;
  queue.setupJob(Work::job, reinterpret_cast<uint64_t>(&work));
  queue.setupFinalizer(Work::finalize, reinterpret_cast<uint64_t>(&work));
  queue.runJob(false);
  // The results may be read only after this wait; before it, workers could still be writing them.
  queue.waitCompletion();
  EXPECT_EQ(queue.numThreadsRunning(), 0u);
  return work.results;
}

TEST(ThreadPoolLoader, UninstalledLoaderMeansOneThreadAndIsAskedOnce) {
  LoaderGuard guard;
  sgUninstallThreadPoolLoadingFunc();
  EXPECT_EQ(sgGetThreadPoolLoadingFunc(), nullptr);
  EXPECT_FALSE(sgRequestThreadPoolModule());
  {
    // The inner scope ends this context before another loader is installed, so the second half
    // starts with a context that has asked nobody yet.
    HxSrRndSgMtContext context;
    EXPECT_EQ(context.threadPool(), nullptr);
    EXPECT_EQ(context.numCPUThreads(), 0u);
    Work work(50);
    run(2, context, work);  // no service: no threads, the job runs here
    EXPECT_EQ(work.done, 50u);
    EXPECT_EQ(work.finalized, 1);
    EXPECT_EQ(work.finalizerThread, hxGetCurrentThreadId());
  }
  g_loads = 0;
  sgInstallThreadPoolLoadingFunc(nullLoader);
  HxSrRndSgMtContext context;
  EXPECT_EQ(context.threadPool(), nullptr);
  EXPECT_EQ(context.numCPUThreads(), 0u);
  // Two queries on this context led to one load: the null answer is remembered and not asked for
  // again.
  EXPECT_EQ(g_loads, 1);
}

TEST(ThreadPoolLoader, DefaultLoaderFindsThePoolService) {
  HxSrRndSgMtContext context;
  ASSERT_NE(context.threadPool(), nullptr) << "PoolSvc not found";
  EXPECT_GE(context.numCPUThreads(), 1u);
  EXPECT_TRUE(context.threadPool()->newThread());
}

TEST(MtQueue, FourWorkersEndEveryTaskWithTheSingleThreadedResults) {
  HxSrRndSgMtContext context;
  Work single(3000), multi(3000);
  const auto expected = run(0, context, single);
  const auto got = run(4, context, multi);
  EXPECT_EQ(multi.done, 3000u);
  // Exact comparison of doubles holds because an item's area depends on its index alone, not on
  // the thread or the order in which it was taken.
  EXPECT_EQ(got, expected);
  EXPECT_EQ(multi.finalized, 1);
  EXPECT_NE(multi.finalizerThread, hxGetCurrentThreadId());  // the last worker ran it
  EXPECT_FALSE(multi.unlockedRun) << "locks were off while a worker ran";
  EXPECT_FALSE(multi.lockedFinalizer) << "locks still on in the finaliser";
  EXPECT_FALSE(context.locksId(7));
}

struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  std::atomic<int> entered{0};
  static void job(uint64_t self) {
    Gate& g = *reinterpret_cast<Gate*>(self);
    // Counted before blocking, so the test can tell that a worker is inside the job while the gate
    // is still shut.
    ++g.entered;
    std::unique_lock<std::mutex> lock(g.m);
    // The predicate lets a worker that arrives after release() pass straight through, and sends
    // one that wakes early back to waiting.
    g.cv.wait(lock, [&] { return g.open; });
  }
  void release() {
    {
      // Setting the flag under the mutex keeps a worker from checking it, missing the notification
      // and then sleeping for good.
      std::lock_guard<std::mutex> lock(m);
      open = true;
    }
    cv.notify_all();
  }
};

TEST(MtQueue, OneOrAllIdleWorkersStartAndSurplusGoesWhenTheLastEnds) {
  HxSrRndSgMtContext context;
  for (bool one : {true, false}) {
    HxSrRndSgMtQueue queue;
    queue.setMtContext(&context);
    queue.setNumThreadsManage(3);
    Gate gate;
    queue.setupJob(Gate::job, reinterpret_cast<uint64_t>(&gate));
    queue.runJob(one);
    const uint32_t expected = one ? 1 : 3;
    while (gate.entered < int(expected)) std::this_thread::yield();
    EXPECT_EQ(queue.numThreadsRunning(), expected);
    queue.setNumThreadsManage(1);
    EXPECT_EQ(queue.numSlots(), 3u);  // running threads keep their slots
    gate.release();
    queue.waitCompletion();
    // The request for one thread, made while the workers were busy, has taken effect by the end of
    // the wait without being repeated.
    EXPECT_EQ(queue.numSlots(), 1u);
  }
}

void throwing(uint64_t) { throw std::runtime_error("worker failed"); }

TEST(MtQueue, OneWorkerExceptionReachesTheWaiterOnce) {
  HxSrRndSgMtContext context;
  HxSrRndSgMtQueue queue;
  queue.setMtContext(&context);
  queue.setNumThreadsManage(2);
  queue.setupJob(throwing, 0);
  queue.runJob(false);
  EXPECT_THROW(queue.waitCompletion(), std::runtime_error);
  // The first wait used up the stored exception, so a second one returns normally although two
  // workers were set to throw.
  EXPECT_NO_THROW(queue.waitCompletion());
  EXPECT_EQ(queue.numThreadsRunning(), 0u);
  EXPECT_FALSE(context.locksId(7));
}

}  // namespace
