/*
 * Stores instances in a sorted array until a number arrives too far out of order, then moves them
 * to a map for good. Lookup, insertion and removal each branch on m_ordered, and only one of the
 * two containers is filled at a time. m_count counts live instances, so in array form it can be
 * smaller than the number of slots.
 */
#include "sdai/HxDAIInstanceTable.h"

#include <algorithm>

#include "sdai/HxDAIApplicationInstance.h"

namespace HxDAI {

// May return the slot of an erased instance, whose pointer is null, so callers must look at the
// pointer too.
const HxDAIInstanceTable::Slot* HxDAIInstanceTable::slotOf(std::uint64_t number) const
{
  if (m_sorted.empty() || number > m_sorted.back().first)
    return nullptr; // past the last, as a number about to be appended is
  const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), number,
                                   [](const Slot& slot, std::uint64_t n) { return slot.first < n; });
  return it != m_sorted.end() && it->first == number ? &*it : nullptr;
}

ApplicationInstance* HxDAIInstanceTable::find(std::uint64_t number) const
{
  if (!m_ordered) {
    const auto it = m_map.find(number);
    return it == m_map.end() ? nullptr : it->second.get();
  }
  const Slot* slot = slotOf(number);
  return slot ? slot->second.get() : nullptr;
}

void HxDAIInstanceTable::reserve(std::size_t count)
{
  // A map has no capacity to set aside, so the call does nothing after the switch.
  if (m_ordered)
    m_sorted.reserve(m_sorted.size() + count);
}

bool HxDAIInstanceTable::insert(std::uint64_t number, Instance instance)
{
  // Files write their records mostly in order: a number a little out of it
  // moves a few places; one far out of it turns the table into a map.
  constexpr std::ptrdiff_t kFurthestMove = 4096;
  if (m_ordered && (m_sorted.empty() || number > m_sorted.back().first)) {
    m_sorted.emplace_back(number, std::move(instance)); // the common case: the next number
    ++m_count;
    return true;
  }
  if (m_ordered) {
    const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), number,
                                     [](const Slot& slot, std::uint64_t n) { return slot.first < n; });
    if (it != m_sorted.end() && it->first == number) {
      if (it->second)
        return false;
      it->second = std::move(instance); // the place of an erased instance
      ++m_count;
      return true;
    }
    // The distance is the number of slots that would shift: with 4096 slots behind the gap the
    // array stays, with 4097 it becomes a map.
    if (m_sorted.end() - it <= kFurthestMove) {
      m_sorted.emplace(it, number, std::move(instance));
      ++m_count;
      return true;
    }
    becomeMap();
  }
  if (!m_map.emplace(number, std::move(instance)).second)
    return false;
  ++m_count;
  return true;
}

HxDAIInstanceTable::Instance HxDAIInstanceTable::take(std::uint64_t number)
{
  Instance taken;
  if (m_ordered) {
    if (const Slot* slot = slotOf(number))
      taken = std::move(const_cast<Slot*>(slot)->second);
  } else {
    const auto it = m_map.find(number);
    if (it != m_map.end()) {
      taken = std::move(it->second);
      m_map.erase(it);
    }
  }
  // An unknown number or an already empty place leaves the count alone.
  if (taken)
    --m_count;
  // With 100 slots, compaction starts when 49 instances are left; arrays of up to 64 slots keep
  // their gaps.
  if (m_ordered && m_sorted.size() > 64 && m_count < m_sorted.size() / 2)
    dropEmptyPlaces();
  return taken;
}

void HxDAIInstanceTable::dropEmptyPlaces()
{
  m_sorted.erase(std::remove_if(m_sorted.begin(), m_sorted.end(), [](const Slot& slot) { return !slot.second; }),
                 m_sorted.end());
}

void HxDAIInstanceTable::becomeMap()
{
  for (Slot& slot : m_sorted)
    if (slot.second)
      m_map.emplace(slot.first, std::move(slot.second));
  // Swapping with a temporary frees the array's memory, which clear() would keep.
  std::vector<Slot>().swap(m_sorted);
  m_ordered = false;
}

} // namespace HxDAI
