#pragma once
// A small most-recently-used cache in front of a hash set: four entries kept roughly by
// descending hit count with the newest first; a full bucket reuses its last entry, the
// one with the fewest hits. Only the first two entries are probed.

#include <cstdint>

#include "core/HxSrRndSgIntrusiveList.h"

template <class T, class Equal, unsigned Capacity = 4, unsigned ProbeDepth = 2>
class HxSrRndSgLRUBucket {
 public:
  struct Entry {
    T value{};
    Entry* prev = nullptr;
    Entry* next = nullptr;
    uint32_t hits = 0;
    bool inUse = false;
  };

  // The first of the probed entries whose value equals the key (moved to the top), or null.
  template <class Key>
  Entry* probe(const Key& key) {
    Entry* e = m_first;
    for (unsigned i = 0; e && i < ProbeDepth; ++i, e = e->next) {
      if (Equal()(e->value, key)) {
        moveToTop(e);
        return e;
      }
    }
    return nullptr;
  }

  void registerEntrance(const T& value) {
    for (Entry* e = m_first; e; e = e->next) {
      if (e->value == value) {
        moveToTop(e);
        return;
      }
    }
    Entry* e;
    if (m_count == Capacity) {
      e = m_last;
    } else {
      e = firstFree();
      e->inUse = true;
      pushFront(e);
      ++m_count;
    }
    e->value = value;
    e->hits = 0;
    moveToTop(e);
  }

  // Frees the entry that holds value, if any.
  void remove(const T& value) {
    for (Entry* e = m_first; e; e = e->next) {
      if (e->value == value) {
        unlink(e);
        *e = Entry();
        --m_count;
        return;
      }
    }
  }

  void moveToTop(Entry* e) {
    if (++e->hits == 0xFFFFFFFFu)
      for (Entry& x : m_entries) x.hits &= 0xFFFF;
    if (e == m_first) return;
    unlink(e);
    Entry* top = m_first;
    if (top && top->next && top->hits < top->next->hits) {
      Entry* after = top->next;
      while (after->next && after->next->hits > top->hits) after = after->next;
      unlink(top);
      insertAfter(after, top);
    }
    pushFront(e);
  }

  Entry* first() const { return m_first; }
  unsigned size() const { return m_count; }

 private:
  Entry* firstFree() {
    for (Entry& e : m_entries)
      if (!e.inUse) return &e;
    return nullptr;
  }
  void unlink(Entry* e) { hxSrRndSgListUnlink(m_first, m_last, e, &Entry::prev, &Entry::next); }
  void pushFront(Entry* e) { hxSrRndSgListPushFront(m_first, m_last, e, &Entry::prev, &Entry::next); }
  void insertAfter(Entry* at, Entry* e) {
    e->prev = at;
    e->next = at->next;
    (at->next ? at->next->prev : m_last) = e;
    at->next = e;
  }

  Entry m_entries[Capacity];
  Entry* m_first = nullptr;
  Entry* m_last = nullptr;
  unsigned m_count = 0;
};
