// Linking and unlinking the items of the graph's processing list.
#include "balancing/HxSrRndSgGraphList.h"

// The item's own old links are overwritten without joining its former neighbours, so it must be
// unlinked beforehand.
HxSrRndSgGraphListItem* HxSrRndSgGraphListItem::insertAfter(HxSrRndSgGraphListItem* item)
{
  HxSrRndSgGraphListItem* oldNext = m_next;
  item->m_prev = this;
  item->m_next = oldNext;
  if (oldNext)
    oldNext->m_prev = item;
  m_next = item;
  return oldNext;
}

HxSrRndSgGraphListItem* HxSrRndSgGraphListItem::insertBefore(HxSrRndSgGraphListItem* item)
{
  HxSrRndSgGraphListItem* oldPrev = m_prev;
  item->m_next = this;
  item->m_prev = oldPrev;
  if (oldPrev)
    oldPrev->m_next = item;
  m_prev = item;
  return oldPrev;
}

HxSrRndSgGraphListItem* HxSrRndSgGraphListItem::remove()
{
  HxSrRndSgGraphListItem* oldNext = m_next;
  if (m_prev)
    m_prev->m_next = m_next;
  if (m_next)
    m_next->m_prev = m_prev;
  m_prev = m_next = nullptr;
  return oldNext;
}

void HxSrRndSgGraphListController::push_back(HxSrRndSgGraphListItem* item)
{
  // The first item of an empty list keeps its links as they are, so both must already be null.
  if (m_last)
    m_last->insertAfter(item);
  else
    m_first = item;
  m_last = item;
}

void HxSrRndSgGraphListController::insertBefore(HxSrRndSgGraphListItem* item, HxSrRndSgGraphListItem* before)
{
  if (!before) {
    push_back(item);
    return;
  }
  // The last item never changes here, since the new item always has one behind it.
  before->insertBefore(item);
  if (m_first == before)
    m_first = item;
}

void HxSrRndSgGraphListController::remove(HxSrRndSgGraphListItem* item)
{
  // Both ends must move before the item is unlinked, because that nulls the links read here;
  // removing the sole item leaves both ends null.
  if (m_first == item)
    m_first = item->m_next;
  if (m_last == item)
    m_last = item->m_prev;
  item->remove();
}

void HxSrRndSgGraphListController::pop_back()
{
  if (m_last)
    remove(m_last);
}

void HxSrRndSgGraphListController::clear()
{
  // Each removal nulls the item's links, so the walk continues from the old next item it returns.
  for (HxSrRndSgGraphListItem* item = m_first; item;)
    item = item->remove();
  m_first = m_last = nullptr;
}
