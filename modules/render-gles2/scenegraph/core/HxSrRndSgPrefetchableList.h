#pragma once
// Lists of pooled records: the records come from a block pool and go back to it when they
// leave the list; the links live in the records, named by an accessor, so that one record
// may sit in several lists at once. A link holds one pooled record and gives it back when
// it goes.

#include "core/HxSrRndSgError.h"

// Names a record's previous and next members for a list.
template <class T, T* T::*Prev, T* T::*Next>
struct HxSrRndSgListMembersAccessor
{
  static T*& prev(T* record) { return record->*Prev; }
  static T*& next(T* record) { return record->*Next; }
};

template <class T>
using HxSrRndSgListDefBranchAccessor = HxSrRndSgListMembersAccessor<T, &T::prev, &T::next>;

// P is any pool of T records (plain, countable or mutexed): it counts and locks as it does.
template <class T, class P, class Accessor = HxSrRndSgListDefBranchAccessor<T>>
class HxSrRndSgPrefetchableList
{
public:
  HxSrRndSgPrefetchableList() = default;
  explicit HxSrRndSgPrefetchableList(P* pool) : m_pool(pool) {}
  HxSrRndSgPrefetchableList(HxSrRndSgPrefetchableList&& other) noexcept
      : m_first(other.m_first), m_last(other.m_last), m_pool(other.m_pool)
  {
    other.m_first = other.m_last = nullptr;
  }
  HxSrRndSgPrefetchableList(const HxSrRndSgPrefetchableList&) = delete;
  HxSrRndSgPrefetchableList& operator=(const HxSrRndSgPrefetchableList&) = delete;

  void setPool(P* pool) { m_pool = pool; }
  P* pool() const { return m_pool; }
  T* first() const { return m_first; }
  T* last() const { return m_last; }
  bool empty() const { return !m_first; }

  // A record taken from the pool and linked after the last one.
  T* append()
  {
    T* record = checkedPool()->take();
    Accessor::prev(record) = m_last;
    Accessor::next(record) = nullptr;
    (m_last ? Accessor::next(m_last) : m_first) = record;
    m_last = record;
    return record;
  }
  // A record taken from the pool and linked directly after one of this list.
  T* insertAfter(T* at)
  {
    T* record = checkedPool()->take();
    T* next = Accessor::next(at);
    Accessor::prev(record) = at;
    Accessor::next(record) = next;
    (next ? Accessor::prev(next) : m_last) = record;
    Accessor::next(at) = record;
    return record;
  }
  // Unlinks a record of this list and gives it back to the pool.
  void remove(T* record)
  {
    P* pool = checkedPool();
    unlink(record);
    pool->give(record);
  }
  void removeFirst()
  {
    if (m_first)
      remove(m_first);
  }
  void removeLast()
  {
    if (m_last)
      remove(m_last);
  }
  // Gives back every record, first to last.
  void clear()
  {
    P* pool = checkedPool();
    while (T* record = m_first) {
      unlink(record);
      pool->give(record);
    }
  }
  // The records before record move, in their order, behind the last one: record becomes
  // the first.
  void rotateToFront(T* record)
  {
    T* skippedLast = Accessor::prev(record);
    if (!skippedLast)
      return;
    Accessor::prev(m_first) = m_last; // close the ring, then open it before record
    Accessor::next(m_last) = m_first;
    Accessor::next(skippedLast) = nullptr;
    Accessor::prev(record) = nullptr;
    m_first = record;
    m_last = skippedLast;
  }

private:
  P* checkedPool() const
  {
    if (!m_pool)
      hxSrRndSgFail(kSgMissingObject);
    return m_pool;
  }
  void unlink(T* record)
  {
    T*& prev = Accessor::prev(record);
    T*& next = Accessor::next(record);
    (prev ? Accessor::next(prev) : m_first) = next;
    (next ? Accessor::prev(next) : m_last) = prev;
    prev = next = nullptr;
  }

  T* m_first = nullptr;
  T* m_last = nullptr;
  P* m_pool = nullptr;
};

// One pooled record and the pool it came from; the record goes back when the link goes.
template <class T, class P>
class HxSrRndSgPrefetchableLink
{
public:
  HxSrRndSgPrefetchableLink() = default;
  explicit HxSrRndSgPrefetchableLink(P* pool) : m_pool(pool) {}
  HxSrRndSgPrefetchableLink(const HxSrRndSgPrefetchableLink&) = delete;
  HxSrRndSgPrefetchableLink& operator=(const HxSrRndSgPrefetchableLink&) = delete;
  // A link without a pool holds nothing it could give back. A counting pool whose count
  // is already at zero has the record back when it complains; a destructor cannot pass
  // that on.
  ~HxSrRndSgPrefetchableLink()
  {
    if (!m_pool)
      return;
    try {
      reset();
    } catch (...) {}
  }

  void setPool(P* pool) { m_pool = pool; }
  T* get() const { return m_record; }
  T* operator->() const { return m_record; }
  explicit operator bool() const { return m_record != nullptr; }

  // Gives back the record held, if any, and takes a new one.
  T* take()
  {
    reset();
    m_record = m_pool->take();
    return m_record;
  }
  void reset()
  {
    if (!m_pool)
      hxSrRndSgFail(kSgMissingObject);
    // Forget the record first: a pool that complains has taken it back all the same.
    T* record = m_record;
    m_record = nullptr;
    if (record)
      m_pool->give(record);
  }

private:
  T* m_record = nullptr;
  P* m_pool = nullptr;
};
