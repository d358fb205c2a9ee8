// The locked and counted transition-stream pool.
#include "transitions/HxSrRndSgMutexedTransitionStreamPool.h"

#include "core/HxSrRndSgError.h"

using Counters = HxSrRndSgAllocationCounters;

// Puts a lock and a word count around a plain transition-stream pool. Binding comes first, as it
// supplies the lock's context and the counters; without counters the pool works uncounted. Streams
// that free themselves return through tspvFree into streamFree, so they take the same lock and
// lower the same count.
void HxSrRndSgMutexedTransitionStreamPool::bind(HxSrVisMtContext* context, Counters* counters) {
  m_lock.bind(context, kLockId);
  m_counters = counters;
  if (counters) counters->setUnitSize(Counters::kTransitionStreams, 8);
}

HxSrRndSgTransitionStream* HxSrRndSgMutexedTransitionStreamPool::streamInit(
    const HxSrRndSgTransitionStreamWriter& writer) {
  HxSrVisAutoLock lock(m_lock);
  HxSrRndSgTransitionStream* stream = m_pool.streamInit(writer);
  if (stream && m_counters && stream->numDataWords()) m_counters->increment(Counters::kTransitionStreams, stream->numDataWords());
  return stream;
}

void HxSrRndSgMutexedTransitionStreamPool::streamFree(HxSrRndSgTransitionStream* stream) {
  HxSrVisAutoLock lock(m_lock);
  // Read before the stream goes back to the pool, after which its contents can't be relied on.
  // Streams without data words are skipped here just as in streamInit.
  const uint32_t words = stream->numDataWords();
  m_pool.streamFree(stream);
  if (m_counters && words && !m_counters->decrement(Counters::kTransitionStreams, words))
    hxSrRndSgFail(kSgCountBelowZero);
}

void HxSrRndSgMutexedTransitionStreamPool::clear() {
  HxSrVisAutoLock lock(m_lock);
  m_pool.clear();
  if (m_counters) m_counters->setCount(Counters::kTransitionStreams, 0);
}

void HxSrRndSgMutexedTransitionStreamPool::tspvFree(HxSrRndSgTransitionStreamPool*, HxSrRndSgTransitionStream* stream,
                                                    void* self) {
  static_cast<HxSrRndSgMutexedTransitionStreamPool*>(self)->streamFree(stream);
}
