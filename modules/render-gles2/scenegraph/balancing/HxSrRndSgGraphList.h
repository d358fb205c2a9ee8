#pragma once
// The graph's processing list: items carry their own links, and the controller knows the
// first and the last item.

class HxSrRndSgGraphListItem
{
public:
  HxSrRndSgGraphListItem* prevItem() const { return m_prev; }
  HxSrRndSgGraphListItem* nextItem() const { return m_next; }
  // Links the item right after this one and answers this item's old next item.
  HxSrRndSgGraphListItem* insertAfter(HxSrRndSgGraphListItem* item);
  // Links the item right before this one and answers this item's old previous item.
  HxSrRndSgGraphListItem* insertBefore(HxSrRndSgGraphListItem* item);
  // Unlinks this item, joining its neighbours, and answers its old next item.
  HxSrRndSgGraphListItem* remove();

private:
  friend class HxSrRndSgGraphListController;
  HxSrRndSgGraphListItem* m_prev = nullptr;
  HxSrRndSgGraphListItem* m_next = nullptr;
};

class HxSrRndSgGraphListController
{
public:
  HxSrRndSgGraphListItem* first() const { return m_first; }
  HxSrRndSgGraphListItem* last() const { return m_last; }
  bool empty() const { return !m_first; }
  bool contains(const HxSrRndSgGraphListItem* item) const { return item->m_prev || item->m_next || m_first == item; }

  void push_back(HxSrRndSgGraphListItem* item);
  // Links the item before another listed item, or at the end for none.
  void insertBefore(HxSrRndSgGraphListItem* item, HxSrRndSgGraphListItem* before);
  // Unlinks a listed item; first and last follow.
  void remove(HxSrRndSgGraphListItem* item);
  void pop_back();
  // Unlinks every item (each one's links become null) and empties the list.
  void clear();

private:
  HxSrRndSgGraphListItem* m_first = nullptr;
  HxSrRndSgGraphListItem* m_last = nullptr;
};
