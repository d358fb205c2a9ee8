#pragma once
// Walks a drawing order while holding the informational lock of the tree that holds the
// render it stands on, so that workers applying their results to that tree wait for the
// walk. The lock is taken at the first render whose root has one and kept while the walk
// meets renders of lock-free roots (the collector of unbounded renders); it is released
// when the walk ends or the iterator goes.

#include <cstdint>
#include <mutex>

#include "streams/HxSrRndSgRecords.h"

class HxSrRndSgProtectedOrderingListIterator
{
public:
  explicit HxSrRndSgProtectedOrderingListIterator(HxSrRndSgRender* first) : m_current(first) { exchange(); }
  ~HxSrRndSgProtectedOrderingListIterator() { release(); }
  HxSrRndSgProtectedOrderingListIterator(const HxSrRndSgProtectedOrderingListIterator&) = delete;
  HxSrRndSgProtectedOrderingListIterator& operator=(const HxSrRndSgProtectedOrderingListIterator&) = delete;

  HxSrRndSgRender* current() const { return m_current; }
  // Steps to the next render of the order (from the current render's own links).
  void next()
  {
    m_current = m_current ? m_current->m_orderNext : nullptr;
    exchange();
  }

private:
  void exchange();
  void release();

  HxSrRndSgRender* m_current;
  std::recursive_mutex* m_held = nullptr;
  uint8_t m_rootIndex = HxSrRndSgRender::kNoTree;
  uint8_t m_lockedRoot = HxSrRndSgRender::kNoTree;
};
