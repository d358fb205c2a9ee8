#pragma once
// Owns every pack entry of one writer. An entry is either free, waiting to be reused first
// in, first out, or active (handed out by the entry manager); each list is linked through
// the entries' pool links, so moving an entry between them costs nothing.

#include <memory>
#include <vector>

#include "writer/HxSrVisWrPackageEntry.h"

class HxSrVisWrPackageEntryPool
{
public:
  using Entry = HxSrVisWrPackageEntry;

  // The oldest free entry, or a new one (fresh) when none is free; it joins the active list.
  Entry* take(bool& fresh);
  // An active entry goes to the end of the free list.
  void giveBack(Entry& entry);
  // Every active entry goes to the end of the free list, in the order they were taken.
  void giveBackActive();
  // Destroys the free entries.
  void deleteFree();

  size_t size() const { return m_entries.size(); }
  size_t numFree() const { return m_free.count; }
  size_t numActive() const { return m_active.count; }
  template <class Fn>
  void forEach(Fn&& fn) const
  {
    for (const auto& e : m_entries)
      fn(*e);
  }
  template <class Fn>
  void forEachActive(Fn&& fn) const
  {
    for (Entry* e = m_active.first; e;) {
      Entry* next = e->poolNext;
      fn(*e);
      e = next;
    }
  }

private:
  struct List
  {
    Entry* first = nullptr;
    Entry* last = nullptr;
    size_t count = 0;

    void append(Entry& entry);
    void remove(Entry& entry);
    void appendAll(List& other);
  };

  std::vector<std::unique_ptr<Entry>> m_entries;
  List m_free;
  List m_active;
};
