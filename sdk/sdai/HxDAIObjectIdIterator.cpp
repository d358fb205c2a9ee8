/*
 * Steps a position through the held id array; at the array's length next() stops moving and
 * current() yields an empty value.
 */
#include "sdai/HxDAIObjectIdIterator.h"

void HxDAIObjectIdIterator::init(const HxArray<HxDAIObjectId>& ids) {
  m_ids = ids;
  m_position = 0;
}

bool HxDAIObjectIdIterator::done() { return m_position >= m_ids.length(); }

bool HxDAIObjectIdIterator::next() {
  if (!done())
    ++m_position;
  return !done();
}

HxRxValue HxDAIObjectIdIterator::current() const {
  return m_position < m_ids.length() ? HxRxValue(m_ids[m_position]) : HxRxValue();
}
