#pragma once
// Block pools of scene-graph records. Records are made N at a time in a block, handed
// out from the first block with a free slot, reset (not destroyed) when they come back,
// and a block is freed as soon as its last record comes back.

#include <cstdint>
#include <new>

#include "core/HxSrRndSgError.h"

template <class T, unsigned N>
class HxSrRndSgPrefetcher {
  static_assert(N > 0 && N <= 0xFFFF, "block size");

 public:
  using Record = T;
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
