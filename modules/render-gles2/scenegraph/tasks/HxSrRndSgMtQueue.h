#pragma once
// A fixed set of worker threads that all run one job function; a finaliser runs when the
// last worker of a run has finished. Scene-graph locks are switched on while any worker
// runs. An exception thrown on a worker reaches the thread that waits for the workers.

#include <cstdint>
#include <vector>

#include "kit/HxApc.h"
#include "writer/HxSrVisMutex.h"

class HxSrRndSgMtContext;

class HxSrRndSgMtQueue {
 public:
  using Func = void (*)(uint64_t);
  struct SetFunc {
    Func func = nullptr;
    uint64_t arg = 0;
  };
  static constexpr uint32_t kLockId = 1;

  HxSrRndSgMtQueue() = default;
  ~HxSrRndSgMtQueue();
  HxSrRndSgMtQueue(const HxSrRndSgMtQueue&) = delete;
  HxSrRndSgMtQueue& operator=(const HxSrRndSgMtQueue&) = delete;

  void setMtContext(HxSrRndSgMtContext* context);
  void setNumThreadsManage(uint32_t count);
  uint32_t numThreadsRunning() const;
  uint32_t numSlots() const { return m_slotCount; }
  void setupJob(Func func, uint64_t arg);
  void setupFinalizer(Func func, uint64_t arg);
  // Starts the idle workers (only one with oneThread); without workers runs the job and
  // the finaliser here.
  void runJob(bool oneThread);
  // Waits for every worker, then rethrows the first pending worker exception.
  void waitCompletion();
  void threadJob(SetFunc& out) const;

 private:
  void spawnNextThread(uint32_t slot);
  void completeFreeThreads();
  void executeThreadOp();
  void infiltrateExceptions();
  void registerThreadRun(unsigned id);
  void registerThreadFree(unsigned id);
  void setLocking(bool on);
  static void threadEntryPoint(uint64_t queue);
  void wrapThreadExecution();

  std::vector<HxApcThreadPtr> m_freeThreads;
  std::vector<HxApcThreadPtr> m_runningThreads;
  // Threads of released slots, kept until a waiting thread lets them go: the last worker
  // releases slots, and a thread must not end itself.
  std::vector<HxApcThreadPtr> m_retiredThreads;
  HxSrVisMutex<kLockId> m_lock;
  HxSrRndSgMtContext* m_context = nullptr;
  SetFunc m_job;
  SetFunc m_finalizer;
  uint32_t m_managedCount = 0;
  uint32_t m_slotCount = 0;
  uint32_t m_runningCount = 0;
};
