#pragma once
// Reusable transition-stream writers: entries move between a list in use and a free
// list, so that coding a state allocates nothing once the pool is warm.

#include "core/HxSrRndSgIntrusiveList.h"
#include "transitions/HxSrRndSgTransitionStream.h"

class HxSrRndSgTransitionStreamWritersPool {
 public:
  struct ListEntry {
    HxSrRndSgTransitionStreamWriter writer;
    ListEntry* prev = nullptr;
    ListEntry* next = nullptr;
  };
  using List = HxSrRndSgList<ListEntry>;

  HxSrRndSgTransitionStreamWritersPool() = default;
  ~HxSrRndSgTransitionStreamWritersPool();
  HxSrRndSgTransitionStreamWritersPool(const HxSrRndSgTransitionStreamWritersPool&) = delete;
  HxSrRndSgTransitionStreamWritersPool& operator=(const HxSrRndSgTransitionStreamWritersPool&) = delete;

  // An entry with an empty writer; throws kSgOutOfMemory when none can be had.
  static ListEntry* allocEntry();
  static void freeEntry(ListEntry* entry);
  static void clearList(List& list);

  // A writer from the free list (or a new one), now in use.
  ListEntry* take();
  // Empties the writer and puts it at the front of the free list.
  void give(ListEntry* entry);

  List& inUse() { return m_inUse; }
  List& freeList() { return m_free; }

 private:
  List m_inUse;
  List m_free;
};
