#pragma once
// Walks a singly linked list of expansions from its last element to its first: the
// list is copied into a vector first, so the walk may change the list.

#include <vector>

#include "core/HxSrRndSgError.h"
#include "streams/HxSrRndSgRecords.h"

class HxSrRndSgFwdListBackwardIterator {
 public:
  // The list from head on, each element's successor given by next.
  template <class Next>
  HxSrRndSgFwdListBackwardIterator(HxSrRndSgExpand* head, Next next) {
    m_items.reserve(8);
    for (HxSrRndSgExpand* e = head; e; e = next(e)) m_items.push_back(e);
    m_position = m_items.size();
  }

  bool done() const { return m_position == 0; }
  // The next element towards the front; throws kSgInvalidIndex once the walk is done.
  HxSrRndSgExpand* next() {
    if (m_position == 0 || m_position > m_items.size()) hxSrRndSgFail(kSgInvalidIndex);
    return m_items[--m_position];
  }

 private:
  std::vector<HxSrRndSgExpand*> m_items;
  std::size_t m_position = 0;
};
