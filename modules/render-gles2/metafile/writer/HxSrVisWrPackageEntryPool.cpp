/*
 * Threads two lists through entries that m_entries owns: handing an entry out or taking it back
 * only relinks it, and a new one is allocated just when the free list is empty. Both lists use the
 * same pair of links, so an entry must be in exactly one of them.
 */
#include "writer/HxSrVisWrPackageEntryPool.h"

#include <algorithm>
#include <unordered_set>

void HxSrVisWrPackageEntryPool::List::append(Entry& entry)
{
  entry.poolPrev = last;
  entry.poolNext = nullptr;
  if (last)
    last->poolNext = &entry;
  else
    first = &entry;
  last = &entry;
  ++count;
}

void HxSrVisWrPackageEntryPool::List::remove(Entry& entry)
{
  if (entry.poolPrev)
    entry.poolPrev->poolNext = entry.poolNext;
  else
    first = entry.poolNext;
  if (entry.poolNext)
    entry.poolNext->poolPrev = entry.poolPrev;
  else
    last = entry.poolPrev;
  entry.poolPrev = entry.poolNext = nullptr;
  --count;
}

void HxSrVisWrPackageEntryPool::List::appendAll(List& other)
{
  if (!other.first)
    return;
  other.first->poolPrev = last;
  if (last)
    last->poolNext = other.first;
  else
    first = other.first;
  last = other.last;
  count += other.count;
  other = List();
}

HxSrVisWrPackageEntryPool::Entry* HxSrVisWrPackageEntryPool::take(bool& fresh)
{
  fresh = m_free.first == nullptr;
  Entry* entry = nullptr;
  if (fresh) {
    m_entries.push_back(std::make_unique<Entry>());
    entry = m_entries.back().get();
  } else {
    entry = m_free.first;
    m_free.remove(*entry);
  }
  m_active.append(*entry);
  return entry;
}

void HxSrVisWrPackageEntryPool::giveBack(Entry& entry)
{
  m_active.remove(entry);
  m_free.append(entry);
}

void HxSrVisWrPackageEntryPool::giveBackActive()
{
  m_free.appendAll(m_active);
}

void HxSrVisWrPackageEntryPool::deleteFree()
{
  // The set is filled first, because erasing destroys the entries whose links this walk follows.
  // Active entries keep their addresses when the vector closes up, since only the owning pointers
  // move.
  std::unordered_set<const Entry*> free;
  for (const Entry* e = m_free.first; e; e = e->poolNext)
    free.insert(e);
  m_entries.erase(
      std::remove_if(m_entries.begin(), m_entries.end(), [&free](const auto& e) { return free.count(e.get()) != 0; }),
      m_entries.end());
  m_free = List();
}
