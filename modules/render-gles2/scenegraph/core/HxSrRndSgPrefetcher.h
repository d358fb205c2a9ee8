#pragma once
// Block pools of scene-graph records. Records are made N at a time in a block, handed
// out from the first block with a free slot, reset (not destroyed) when they come back,
// and a block is freed as soon as its last record comes back.

#include <cstdint>
#include <new>

#include "core/HxSrRndSgAllocationCounters.h"
#include "core/HxSrRndSgError.h"
#include "writer/HxSrVisMutex.h"

template <class T, unsigned N>
class HxSrRndSgPrefetcher {
  static_assert(N > 0 && N <= 0xFFFF, "block size");

 public:
  struct Entry;
  struct PFElem : T {
    Entry* m_block = nullptr;  // null while the slot is free
  };
  struct Entry {
    PFElem slots[N];
    Entry* m_prev = nullptr;
    Entry* m_next = nullptr;
    uint16_t m_firstFree = 0;
    uint16_t m_taken = 0;
    uint16_t m_free = N;
  };

  HxSrRndSgPrefetcher() = default;
  HxSrRndSgPrefetcher(const HxSrRndSgPrefetcher&) = delete;
  HxSrRndSgPrefetcher& operator=(const HxSrRndSgPrefetcher&) = delete;
  ~HxSrRndSgPrefetcher() { clear(); }

  T* take() {
    if (!m_freeHead) pushBack(m_freeHead, m_freeTail, new Entry());
    Entry* block = m_freeHead;
    PFElem& slot = block->slots[block->m_firstFree];
    slot.m_block = block;
    ++block->m_taken;
    if (--block->m_free == 0) {
      unlink(m_freeHead, m_freeTail, block);
      pushFront(m_fullHead, m_fullTail, block);
    } else {
      uint16_t i = block->m_firstFree;
      while (block->slots[i].m_block) ++i;
      block->m_firstFree = i;
    }
    return &slot;
  }

  // Gives back a record taken from this pool; the record kind's hxSrRndSgReset resets it.
  void give(T* record) {
    hxSrRndSgReset(*record);
    PFElem* slot = static_cast<PFElem*>(record);
    Entry* block = slot->m_block;
    if (block->m_free == 0) {
      unlink(m_fullHead, m_fullTail, block);
      pushBack(m_freeHead, m_freeTail, block);
      block->m_firstFree = N;
    }
    --block->m_taken;
    ++block->m_free;
    if (block->m_taken == 0) {
      unlink(m_freeHead, m_freeTail, block);
      delete block;
      return;
    }
    slot->m_block = nullptr;
    const uint16_t index = uint16_t(slot - block->slots);
    if (index < block->m_firstFree) block->m_firstFree = index;
  }

  void clear() {
    for (Entry** head : {&m_freeHead, &m_fullHead})
      while (Entry* block = *head) {
        *head = block->m_next;
        delete block;
      }
    m_freeTail = m_fullTail = nullptr;
  }

  // For tests and statistics: blocks in each list.
  unsigned numFreeBlocks() const { return count(m_freeHead); }
  unsigned numFullBlocks() const { return count(m_fullHead); }

 private:
  static unsigned count(const Entry* e) {
    unsigned n = 0;
    for (; e; e = e->m_next) ++n;
    return n;
  }
  static void unlink(Entry*& head, Entry*& tail, Entry* e) {
    (e->m_prev ? e->m_prev->m_next : head) = e->m_next;
    (e->m_next ? e->m_next->m_prev : tail) = e->m_prev;
    e->m_prev = e->m_next = nullptr;
  }
  static void pushBack(Entry*& head, Entry*& tail, Entry* e) {
    e->m_prev = tail;
    e->m_next = nullptr;
    (tail ? tail->m_next : head) = e;
    tail = e;
  }
  static void pushFront(Entry*& head, Entry*& tail, Entry* e) {
    e->m_next = head;
    e->m_prev = nullptr;
    (head ? head->m_prev : tail) = e;
    head = e;
  }

  Entry* m_fullHead = nullptr;
  Entry* m_fullTail = nullptr;
  Entry* m_freeHead = nullptr;
  Entry* m_freeTail = nullptr;
};

// A pool that counts its records in the manager's allocation counters and takes its own
// conditional lock around each operation. With Bytes 0 the count is of records (unit
// size sizeof(T)); otherwise each record counts Bytes bytes (unit size 1).
template <class T, unsigned N, unsigned Value, uint32_t LockId, unsigned Bytes = 0>
class HxSrRndSgCountedPool {
 public:
  void bind(HxSrVisMtContext* context, HxSrRndSgAllocationCounters* counters) {
    m_lock.bind(context, LockId);
    m_counters = counters;
    if (counters) counters->setUnitSize(Value, Bytes ? 1 : sizeof(T));
  }
  T* take() {
    HxSrVisAutoLock lock(m_lock);
    if (m_counters) m_counters->increment(Value, kAmount);
    return m_pool.take();
  }
  // Throws kSgCountBelowZero after the record is back when the count was already 0.
  void give(T* record) {
    HxSrVisAutoLock lock(m_lock);
    m_pool.give(record);
    if (m_counters && !m_counters->decrement(Value, kAmount)) hxSrRndSgFail(kSgCountBelowZero);
  }
  void clear() {
    HxSrVisAutoLock lock(m_lock);
    m_pool.clear();
    if (m_counters) m_counters->setCount(Value, 0);
  }
  HxSrRndSgPrefetcher<T, N>& pool() { return m_pool; }

 private:
  static constexpr uint64_t kAmount = Bytes ? Bytes : 1;
  HxSrRndSgPrefetcher<T, N> m_pool;
  HxSrRndSgAllocationCounters* m_counters = nullptr;
  HxSrVisMutex<LockId> m_lock;
};
