#pragma once
// Pool wrappers that keep a count of their records in the manager's allocation counters.

#include <cstdint>

#include "core/HxSrRndSgAllocationCounters.h"
#include "core/HxSrRndSgError.h"

// Counts the records taken from the pool as objects of value V (unit size: one record). A
// give that finds the count already at 0 throws kSgCountBelowZero, the record back in the pool.
template <class P, unsigned V>
class HxSrRndSgCountablePrefetcher
{
public:
  using Record = typename P::Record;

  void bind(HxSrRndSgAllocationCounters* counters)
  {
    m_counters = counters;
    if (counters)
      counters->setUnitSize(V, sizeof(Record));
  }
  Record* take()
  {
    if (m_counters)
      m_counters->increment(V);
    return m_pool.take();
  }
  void give(Record* record)
  {
    m_pool.give(record);
    if (m_counters && !m_counters->decrement(V))
      hxSrRndSgFail(kSgCountBelowZero);
  }
  void clear()
  {
    m_pool.clear();
    if (m_counters)
      m_counters->setCount(V, 0);
  }

private:
  P m_pool;
  HxSrRndSgAllocationCounters* m_counters = nullptr;
};

// Counts the bytes of the records taken as value V (unit size 1): Bytes a record, the size
// the counters report for its kind. Gives are not checked.
template <class P, unsigned V, unsigned Bytes = sizeof(typename P::Record)>
class HxSrRndSgByteCountPrefetcher
{
public:
  using Record = typename P::Record;

  void bind(HxSrRndSgAllocationCounters* counters)
  {
    m_counters = counters;
    if (counters)
      counters->setUnitSize(V, 1);
  }
  Record* take()
  {
    if (m_counters)
      m_counters->increment(V, Bytes);
    return m_pool.take();
  }
  void give(Record* record)
  {
    m_pool.give(record);
    if (m_counters)
      m_counters->decrement(V, Bytes);
  }
  void clear()
  {
    m_pool.clear();
    if (m_counters)
      m_counters->setCount(V, 0);
  }

private:
  P m_pool;
  HxSrRndSgAllocationCounters* m_counters = nullptr;
};
