#pragma once
// Owns every pack entry of one writer: keeps the registered ones in writing order
// (higher priority first, registration order within a priority), finds an entry with
// identical pack flags, and recycles released entries first in, first out.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "writer/HxSrVisWrPackageEntry.h"
#include "writer/HxSrVisWrPackageEntryPool.h"

class HxSrVisWrPackageEntryManager {
 public:
  using Entry = HxSrVisWrPackageEntry;

  HxSrVisWrPackageEntryManager() = default;
  HxSrVisWrPackageEntryManager(const HxSrVisWrPackageEntryManager&) = delete;
  HxSrVisWrPackageEntryManager& operator=(const HxSrVisWrPackageEntryManager&) = delete;

  // Writing priority of pack flags; the branch key is 0x1FFFF minus it.
  static uint32_t priority(uint32_t packFlags);

  Entry* findCompatible(uint32_t packFlags, const Entry* base, uint32_t mask) const;
  // Moves an entry (with the entries inheriting from it) behind `after` (null: head).
  void moveAfter(Entry* after, Entry& moved);
  Entry* getFreeEntry(uint32_t packFlags, Entry::SubstTopology topology,
                      const HxSrVisWrMemorySettings& settings);
  // An entry of the given description in no branch, outside the writing order and counted
  // nowhere: the caller links it where it needs it.
  Entry* getFreeEntryTemporary(uint32_t packFlags, Entry::SubstTopology topology,
                               const HxSrVisWrMemorySettings& settings);
  // A clone of an entry's description (pack flags, storage forms, data set, interest and
  // traits) with empty arrays, drawing with base's arrays when base is given; the caller
  // links it into the chain.
  Entry* cloneEntry(Entry& source, Entry* base, const HxSrVisWrMemorySettings& settings);
  // Inserts an entry into the writing order behind `after` (null: at the head).
  void linkAfter(Entry* after, Entry& entry);
  void releaseEntry(Entry& entry);
  // Counts a registered entry's arrays out of the data-set union before they are emptied.
  void forgetDataSet(Entry& entry);
  // Releases every registered entry; null settings clear the entries fully.
  void releaseActiveEntries(const HxSrVisWrMemorySettings* settings);
  // Releases every registered entry that no user holds, its arrays emptied.
  void releaseInactiveEntries(const HxSrVisWrMemorySettings& settings);
  // Destroys the free entries.
  void deleteFreeEntries();

  // Counts an entry's interest flags in (+1) or out (-1) of the writer-wide union.
  void countInterest(uint32_t flags, int delta);

  Entry* head() const { return m_head; }
  uint32_t dataSetUnion() const { return m_dataSetUnion; }
  uint32_t interestUnion() const { return m_interestUnion; }
  size_t numEntries() const { return m_pool.size(); }
  size_t numFree() const { return m_pool.numFree(); }
  size_t numActive() const { return m_pool.numActive(); }
  template <class Fn>
  void forEachEntry(Fn&& fn) const {
    m_pool.forEach(fn);
  }

 private:
   Entry* takeFree(uint32_t packFlags, Entry::SubstTopology topology, const HxSrVisWrMemorySettings& settings);
   void unlink(Entry& entry);

   HxSrVisWrPackageEntryPool m_pool;
   std::map<uint32_t, std::vector<Entry*>> m_branches;
   Entry* m_head = nullptr;
   Entry* m_tail = nullptr;
   uint32_t m_dataSetUnion = 0;
   uint32_t m_dataSetCounters[kWrNumKinds] = {};
   uint32_t m_interestUnion = HxSrVisWrTouchFlags::kNone;
   int32_t m_interestCounters[32] = {};
};
