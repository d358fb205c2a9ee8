#include "writer/HxSrVisWrPackageEntryManager.h"

#include <algorithm>

namespace {

uint32_t primitivePriority(uint32_t code) {
  switch (code) {
    case 2: return 6;
    case 10: return 5;
    case 18: return 4;
    case 1: return 3;
    case 9: return 2;
    case 17: return 1;
    default: return 0;
  }
}

}  // namespace

uint32_t HxSrVisWrPackageEntryManager::priority(uint32_t f) {
  // Pack-flag bit for each priority bit from 16 down to 4.
  static const uint32_t kOrder[] = {0x20,  0x8000, 0x800, 0x2000, 0x1000,  0x200,  0x400,
                                    0x80,  0x100,  0x40,  0x4000, 0x10000, 0x20000};
  uint32_t p = 0;
  for (uint32_t i = 0; i < 13; ++i)
    if (f & kOrder[i]) p |= 1u << (16 - i);
  return p | primitivePriority(f & 0x1F);
}

HxSrVisWrPackageEntryManager::Entry* HxSrVisWrPackageEntryManager::findCompatible(
    uint32_t packFlags, const Entry* base, uint32_t mask) const {
  if (mask == HxSrVisWrPackFlagsSetter::kMask) {
    auto it = m_branches.find(0x1FFFF - priority(packFlags));
    if (it == m_branches.end() || it->second.empty()) return nullptr;
    for (auto e = it->second.rbegin(); e != it->second.rend(); ++e)
      if ((*e)->packFlags == packFlags && (*e)->baseEntry == base) return *e;
    return nullptr;
  }
  for (Entry* e = m_head; e; e = e->chainNext)
    if (((e->packFlags ^ packFlags) & mask) == 0 && e->baseEntry == base) return e;
  return nullptr;
}

HxSrVisWrPackageEntryManager::Entry* HxSrVisWrPackageEntryManager::takeFree(uint32_t packFlags,
                                                                            Entry::SubstTopology topology,
                                                                            const HxSrVisWrMemorySettings& settings)
{
  bool fresh = false;
  Entry* entry = m_pool.take(fresh);
  // An entry released by a running flush may still hold its data.
  if (!fresh && entry->dataSet.flags)
    entry->resetArrays(settings);
  entry->packFlags = packFlags;
  entry->vertexBase = entry->indexBase = 0;
  entry->runEnds.setPhysicalLength(0);
  entry->dataSet.flags = 0;
  entry->appliedTraits.reset();
  entry->requestedTraits.reset();
  entry->modifiedFlags = HxSrVisWrTouchFlags::kNone;
  entry->resetSubstTopology(topology);
  entry->rebase(entry);  // a recycled entry inherits from nobody
  if (fresh) entry->setupGrowOptions(settings);
  return entry;
}

HxSrVisWrPackageEntryManager::Entry* HxSrVisWrPackageEntryManager::getFreeEntry(
    uint32_t packFlags, Entry::SubstTopology topology, const HxSrVisWrMemorySettings& settings) {
  Entry* entry = takeFree(packFlags, topology, settings);
  entry->dataSet.managerUnion = &m_dataSetUnion;
  entry->dataSet.managerCounters = m_dataSetCounters;
  entry->registered = true;

  const uint32_t key = 0x1FFFF - priority(packFlags);
  entry->branchKey = key;
  auto it = m_branches.find(key);
  Entry* after = nullptr;
  if (it != m_branches.end() && !it->second.empty()) {
    after = it->second.back();
  } else {
    it = m_branches.emplace(key, std::vector<Entry*>()).first;
    // A new branch follows the last entry of the branch with the next higher priority; the
    // first branch, and one above every other, starts the writing order.
    if (it != m_branches.begin()) {
      auto higher = std::prev(it);
      if (!higher->second.empty()) after = higher->second.back();
    }
  }
  it->second.push_back(entry);
  linkAfter(after, *entry);
  return entry;
}

HxSrVisWrPackageEntryManager::Entry*
HxSrVisWrPackageEntryManager::getFreeEntryTemporary(uint32_t packFlags, Entry::SubstTopology topology,
                                                    const HxSrVisWrMemorySettings& settings)
{
  Entry* entry = takeFree(packFlags, topology, settings);
  entry->dataSet.managerUnion = nullptr;
  entry->dataSet.managerCounters = nullptr;
  return entry;
}

HxSrVisWrPackageEntryManager::Entry* HxSrVisWrPackageEntryManager::cloneEntry(Entry& source, Entry* base,
                                                                              const HxSrVisWrMemorySettings& settings)
{
  Entry* clone = getFreeEntryTemporary(source.packFlags, source.computeSubstTopology(), settings);
  clone->dataSet.flags = source.dataSet.flags;
  clone->interestFlags = source.interestFlags;
  countInterest(clone->interestFlags, +1);
  clone->appliedTraits = source.appliedTraits;
  clone->requestedTraits = source.requestedTraits;
  clone->modifiedFlags = source.modifiedFlags;
  clone->registered = true;
  // A clone of an entry drawing from its own arrays draws from its own too.
  if (base && source.baseEntry)
    clone->rebase(base);
  return clone;
}

void HxSrVisWrPackageEntryManager::releaseInactiveEntries(const HxSrVisWrMemorySettings& settings)
{
  for (Entry* e = m_head; e;) {
    Entry* next = e->chainNext;
    if (e->useCount == 0) {
      releaseEntry(*e);
      e->resetArrays(settings);
    }
    e = next;
  }
}

void HxSrVisWrPackageEntryManager::linkAfter(Entry* after, Entry& entry) {
  entry.chainPrev = after;
  entry.chainNext = after ? after->chainNext : m_head;
  if (entry.chainNext) entry.chainNext->chainPrev = &entry; else m_tail = &entry;
  if (after) after->chainNext = &entry; else m_head = &entry;
}

void HxSrVisWrPackageEntryManager::unlink(Entry& entry) {
  if (!entry.chainPrev && m_head != &entry) return;  // not in the writing order
  if (entry.chainPrev) entry.chainPrev->chainNext = entry.chainNext; else m_head = entry.chainNext;
  if (entry.chainNext) entry.chainNext->chainPrev = entry.chainPrev; else m_tail = entry.chainPrev;
  entry.chainPrev = entry.chainNext = nullptr;
}

void HxSrVisWrPackageEntryManager::moveAfter(Entry* after, Entry& moved) {
  if (moved.chainPrev == after) return;
  Entry* base = moved.baseEntry;
  if (base && (after == base || (after && after->baseEntry == base))) {
    unlink(moved);
    linkAfter(after, moved);
    return;
  }
  // The group: an entry without a base and the run of entries inheriting from it.
  Entry& group = base ? *base : moved;
  auto inGroup = [&](const Entry* e) { return e == &group || (e && e->baseEntry == &group); };
  Entry* at = after;
  if (at) {
    const Entry* owner = at->baseEntry ? at->baseEntry : at;
    while (at->chainNext && at->chainNext->baseEntry == owner) at = at->chainNext;
  }
  if (inGroup(at) || (at && at->chainNext == &group) || (!at && m_head == &group)) return;
  std::vector<Entry*> range{&group};
  for (Entry* e = group.chainNext; e && e->baseEntry == &group; e = e->chainNext) range.push_back(e);
  for (Entry* e : range) {
    unlink(*e);
    linkAfter(at, *e);
    at = e;
  }
}

void HxSrVisWrPackageEntryManager::countInterest(uint32_t flags, int delta) {
  using HxSrVisWrTouchFlagsWithRegs::LogicalMergeClient;
  // Value traits are named by a set bit, attributes and shadings by a clear one.
  uint16_t values = uint16_t(m_interestUnion), switches = uint16_t(m_interestUnion >> 16);
  hxSrVisFlagsBinTree(flags & 0xFFFFu, LogicalMergeClient{values, m_interestCounters, true, delta > 0});
  hxSrVisFlagsBinTree(~flags >> 16, LogicalMergeClient{switches, m_interestCounters + 16, false, delta > 0});
  m_interestUnion = uint32_t(values) | uint32_t(switches) << 16;
}

void HxSrVisWrPackageEntryManager::releaseEntry(Entry& entry) {
  if (!entry.registered) return;
  unlink(entry);
  if (entry.dataSet.managerUnion) {
    // The branch is the one the entry was registered in, whatever its flags are now.
    auto it = m_branches.find(entry.branchKey);
    if (it != m_branches.end()) {
      auto& list = it->second;
      list.erase(std::remove(list.begin(), list.end(), &entry), list.end());
      if (list.empty()) m_branches.erase(it);
    }
    forgetDataSet(entry);
  }
  countInterest(entry.interestFlags, -1);
  entry.registered = false;
  entry.baseEntry = nullptr;
  ++entry.generation;
  m_pool.giveBack(entry);
}

void HxSrVisWrPackageEntryManager::forgetDataSet(Entry& entry) {
  if (!entry.registered || entry.dataSet.managerUnion != &m_dataSetUnion) return;
  // Every counted array bit is counted out: the value mask holds only the uncounted markers.
  hxSrVisFlagsBinTree(entry.dataSet.flags & HxSrVisWrDataSetFlags::kDrawnArrays,
                      HxSrVisWrDataSetFlags::LogicalResetClient{entry.dataSet, HxSrVisWrDataSetFlags::kMarkers});
}

void HxSrVisWrPackageEntryManager::releaseActiveEntries(const HxSrVisWrMemorySettings* settings) {
  // With nothing in the writing order, entries held outside it (temporary ones) keep
  // their place and their counts. Clones a subdivision left in the order without their
  // registered source are released with everything else.
  if (m_branches.empty() && !m_head) return;
  for (Entry* e = m_head; e; e = e->chainNext) {
    if (settings) e->resetArrays(*settings); else e->clear();
    e->useCount = 0;
  }
  // Every entry handed out goes back, temporary ones too: the counts they were part of
  // are reset below.
  m_pool.forEachActive([](Entry& e) {
    e.registered = false;
    e.baseEntry = nullptr;
    ++e.generation;
    e.chainPrev = e.chainNext = nullptr;
  });
  m_pool.giveBackActive();
  m_head = m_tail = nullptr;
  m_branches.clear();
  m_dataSetUnion = 0;
  std::fill(std::begin(m_dataSetCounters), std::end(m_dataSetCounters), 0u);
  std::fill(std::begin(m_interestCounters), std::end(m_interestCounters), 0);
  m_interestUnion = HxSrVisWrTouchFlags::kNone;
}

void HxSrVisWrPackageEntryManager::deleteFreeEntries() {
  m_pool.deleteFree();
}
