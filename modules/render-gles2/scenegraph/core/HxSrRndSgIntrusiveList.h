#pragma once
// Doubly linked lists threaded through their items: the list is a first and a last
// pointer, and each item names its own previous and next links by member pointer, so
// that one item can sit in several lists at once.

template <class T, class Link = T>
void hxSrRndSgListAppend(Link*& first, Link*& last, T* item, Link* T::*prev, Link* T::*next) {
  item->*prev = last;
  item->*next = nullptr;
  (last ? last->*next : first) = item;
  last = item;
}

template <class T, class Link = T>
void hxSrRndSgListPushFront(Link*& first, Link*& last, T* item, Link* T::*prev, Link* T::*next) {
  item->*prev = nullptr;
  item->*next = first;
  (first ? first->*prev : last) = item;
  first = item;
}

template <class T, class Link = T>
void hxSrRndSgListUnlink(Link*& first, Link*& last, T* item, Link* T::*prev, Link* T::*next) {
  (item->*prev ? (item->*prev)->*next : first) = item->*next;
  (item->*next ? (item->*next)->*prev : last) = item->*prev;
  item->*prev = item->*next = nullptr;
}

// A list of items whose links are their own members prev and next.
template <class T>
struct HxSrRndSgList
{
  T* first = nullptr;
  T* last = nullptr;
  bool empty() const { return !first; }
  void pushFront(T* item) { hxSrRndSgListPushFront(first, last, item, &T::prev, &T::next); }
  void pushBack(T* item) { hxSrRndSgListAppend(first, last, item, &T::prev, &T::next); }
  void unlink(T* item) { hxSrRndSgListUnlink(first, last, item, &T::prev, &T::next); }
};
