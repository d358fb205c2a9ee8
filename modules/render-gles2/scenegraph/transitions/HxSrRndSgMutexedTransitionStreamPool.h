#pragma once
// The manager's transition-stream pool: each operation under lock 18, with the data
// words counted in the allocation counters. Streams that free themselves come back
// through the same lock and counter.

#include "core/HxSrRndSgAllocationCounters.h"
#include "transitions/HxSrRndSgTransitionStreamPool.h"
#include "writer/HxSrVisMutex.h"

class HxSrRndSgMutexedTransitionStreamPool {
 public:
  static constexpr uint32_t kLockId = 18;

  HxSrRndSgMutexedTransitionStreamPool() { m_pool.setFreeFunc(&tspvFree, this); }
  HxSrRndSgMutexedTransitionStreamPool(const HxSrRndSgMutexedTransitionStreamPool&) = delete;
  HxSrRndSgMutexedTransitionStreamPool& operator=(const HxSrRndSgMutexedTransitionStreamPool&) = delete;

  void bind(HxSrVisMtContext* context, HxSrRndSgAllocationCounters* counters);
  HxSrRndSgTransitionStream* streamInit(const HxSrRndSgTransitionStreamWriter& writer);
  void streamFree(HxSrRndSgTransitionStream* stream);
  void clear();
  const HxSrRndSgTransitionStreamPool& pool() const { return m_pool; }

 private:
  static void tspvFree(HxSrRndSgTransitionStreamPool* pool, HxSrRndSgTransitionStream* stream, void* self);

  HxSrRndSgTransitionStreamPool m_pool;
  HxSrRndSgAllocationCounters* m_counters = nullptr;
  HxSrVisMutex<kLockId> m_lock;
};
