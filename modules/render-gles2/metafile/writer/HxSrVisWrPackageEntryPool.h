#pragma once
// Owns every pack entry of one writer. An entry is either free, waiting to be reused first
// in, first out, or active (handed out by the entry manager).

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "writer/HxSrVisWrPackageEntry.h"

class HxSrVisWrPackageEntryPool
{
public:
  using Entry = HxSrVisWrPackageEntry;

  // The oldest free entry, or a new one (fresh) when none is free.
  Entry* take(bool& fresh)
  {
    fresh = m_free.empty();
    if (fresh) {
      m_entries.push_back(std::make_unique<Entry>());
      return m_entries.back().get();
    }
    Entry* entry = m_free.front();
    m_free.pop_front();
    return entry;
  }
  void giveBack(Entry& entry) { m_free.push_back(&entry); }
  // Destroys the free entries.
  void deleteFree()
  {
    for (Entry* e : m_free)
      m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [e](const auto& p) { return p.get() == e; }),
                      m_entries.end());
    m_free.clear();
  }

  size_t size() const { return m_entries.size(); }
  size_t numFree() const { return m_free.size(); }
  template <class Fn>
  void forEach(Fn&& fn) const
  {
    for (const auto& e : m_entries)
      fn(*e);
  }

private:
  std::vector<std::unique_ptr<Entry>> m_entries;
  std::deque<Entry*> m_free;
};
