// The transition-stream writers pool.
#include "transitions/HxSrRndSgTransitionStreamWritersPool.h"

#include <new>

#include "core/HxSrRndSgError.h"

using Pool = HxSrRndSgTransitionStreamWritersPool;

// Entries still in use are deleted too, so none may be used after the pool is gone.
Pool::~HxSrRndSgTransitionStreamWritersPool() {
  clearList(m_inUse);
  clearList(m_free);
}

Pool::ListEntry* Pool::allocEntry() {
  auto* entry = new (std::nothrow) ListEntry();
  if (!entry) hxSrRndSgFail(kSgOutOfMemory);
  return entry;
}

void Pool::freeEntry(ListEntry* entry) { delete entry; }

void Pool::clearList(List& list) {
  for (ListEntry* e = list.first; e;) {
    ListEntry* next = e->next;
    freeEntry(e);
    e = next;
  }
  list.first = list.last = nullptr;
}

Pool::ListEntry* Pool::take() {
  ListEntry* entry = m_free.first;
  // The entry leaves one list before it joins the other, since both lists link through the same
  // prev and next.
  if (entry) m_free.unlink(entry);
  else entry = allocEntry();
  m_inUse.pushBack(entry);
  return entry;
}

// The entry must be in the in-use list. As take starts at the front, the writer given back last is
// the next one handed out.
void Pool::give(ListEntry* entry) {
  m_inUse.unlink(entry);
  entry->writer.clear();
  m_free.pushFront(entry);
}
