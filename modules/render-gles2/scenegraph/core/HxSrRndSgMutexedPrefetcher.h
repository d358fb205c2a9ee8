#pragma once
// A pool wrapper that takes its own conditional lock around every operation.

#include <cstdint>
#include <type_traits>
#include <utility>

#include "writer/HxSrVisMutex.h"

class HxSrRndSgAllocationCounters;
class HxSrVisMtContext;

template <class P, class Mutex>
class HxSrRndSgMutexedPrefetcher;

// Takes, gives and clears under lock Id, live only while the MT context turns locking on for
// it; binding also binds a counting pool to the counters.
template <class P, uint32_t Id>
class HxSrRndSgMutexedPrefetcher<P, HxSrVisMutex<Id>>
{
public:
  using Record = typename P::Record;

  void bind(HxSrVisMtContext* context, HxSrRndSgAllocationCounters* counters = nullptr)
  {
    m_lock.bind(context, Id);
    if constexpr (CountsRecords<P>::value)
      m_pool.bind(counters);
  }
  Record* take()
  {
    HxSrVisAutoLock lock(m_lock);
    return m_pool.take();
  }
  void give(Record* record)
  {
    HxSrVisAutoLock lock(m_lock);
    m_pool.give(record);
  }
  void clear()
  {
    HxSrVisAutoLock lock(m_lock);
    m_pool.clear();
  }

private:
  template <class Pool, class = void>
  struct CountsRecords : std::false_type
  {};
  template <class Pool>
  struct CountsRecords<Pool, std::void_t<decltype(std::declval<Pool&>().bind(nullptr))>> : std::true_type
  {};

  P m_pool;
  HxSrVisMutex<Id> m_lock;
};
