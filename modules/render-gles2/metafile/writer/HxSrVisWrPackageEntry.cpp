/*
 * Keeps a pack entry's arrays, data-set bits and marker traits consistent from one batch to the
 * next. Per-kind work goes through the visit functions, which pick the base or float storage and,
 * where asked, the base entry's arrays. Data-set bits are counted into a union shared by the
 * manager's entries. Before a flush, marker validation may replace an array by a trait; afterwards
 * resetArrays or clear empties the entry.
 */
#include "writer/HxSrVisWrPackageEntry.h"

#include <type_traits>

#include <cstring>

using namespace HxSrVisWrTouchFlags;

// The code is a family plus a strip (8) or loop/fan (16) bit: 10 is 8 + 2, a triangle strip, and
// gives 5. Zero is a valid answer (points), so test for -1.
int32_t HxSrVisWrPackFlagsSetter::drawPrimitive(uint32_t flags)
{
  switch (flags & 0x1F) {
  case 1: return 1;
  case 2: return 4;
  case 3: return 0;
  case 9: return 3;
  case 10: return 5;
  case 17: return 2;
  case 18: return 6;
  default: return -1;
  }
}

void HxSrVisWrDataSetFlags::LogicalResetClient::operator()(uint32_t bit) const
{
  if (!record.managerUnion || !record.managerCounters)
    return;
  // Only the steps between 0 and 1 touch the union. With two entries holding colours the counter
  // is 2; counting one out leaves 1 and the bit stays. A counter already at 0 is left alone, as
  // decrementing would wrap it.
  uint32_t& counter = record.managerCounters[bit];
  if ((valueMask >> bit) & 1u) {
    if (counter++ == 0)
      *record.managerUnion |= 1u << bit;
  } else if (counter && --counter == 0) {
    *record.managerUnion &= ~(1u << bit);
  }
}

void HxSrVisWrDataSetFlags::raise(uint32_t bit)
{
  const uint32_t mask = 1u << bit;
  // A record counts once per bit however often it is raised, which keeps the counters equal to the
  // number of records when each is later counted out once.
  if (flags & mask)
    return;
  flags |= mask;
  if (!managerUnion)
    return;
  if (managerCounters && managerCounters[bit]++ != 0)
    return;
  *managerUnion |= mask;
}

HxSrVisWrPackageEntry::HxSrVisWrPackageEntry()
{
  for (uint32_t k = 0; k < kWrNumKinds; ++k)
    visit(k, [](auto& m) {
      m.base.setGrowLength(-200);
      m.flt.setGrowLength(-200);
    });
}

// Switches which storage is active without converting or moving items, so data in the other form
// is no longer reached through visitActive. Topology 0x1 puts only the vertices in float form.
bool HxSrVisWrPackageEntry::resetSubstTopology(SubstTopology topology)
{
  bool changed = false;
  for (uint32_t k = 0; k < kWrNumKinds; ++k) {
    const bool base = !((topology >> k) & 1u);
    visit(k, [&](auto& m) {
      changed |= m.baseForm != base;
      m.baseForm = base;
    });
  }
  m_floatForms = topology & ((1u << kWrNumKinds) - 1);
  return changed;
}

HxSrVisWrPackageEntry::SubstTopology HxSrVisWrPackageEntry::computeSubstTopology() const
{
  return m_floatForms;
}

void HxSrVisWrPackageEntry::setupGrowOptions(const HxSrVisWrMemorySettings& settings)
{
  if (settings.growLength == 0)
    return;
  for (uint32_t k = 0; k < kWrNumKinds; ++k)
    visitActive(k, [&](auto& v) { v.setGrowLength(settings.growLength); });
}

void HxSrVisWrPackageEntry::resetArrays(const HxSrVisWrMemorySettings& settings)
{
  // The basic provider reaches the entry's own storage only, so resetting a rebased entry leaves
  // its base entry's arrays intact.
  hxSrVisFlagsBinTree(
      dataSet.flags & HxSrVisWrDataSetFlags::kAllArrays,
      HxSrVisWrPackageEntryMultiArrayProc<HxSrVisWrPackageEntry_resetArrays, HxSrVisWrPackageEntryBasicArraysProvider,
                                          HxSrVisWrMemorySettings>{*this, settings});
  // Markers gather while writing without their data-set bits: emptied only by those, the
  // markers of a write given up half-way would mark the geometry of the entry's next write.
  for (uint32_t kind : {uint32_t(kWrSelectionMarkers), uint32_t(kWrMetafileMarkers)})
    hxSrVisWrEmptyArray(markers(kind), 0);
  // Cleared without counting out of the manager's union, hence releaseInactiveEntries calls
  // releaseEntry first, while the bits can still be counted.
  dataSet.flags = 0;
  vertexBase = indexBase = 0;
  hxSrVisWrEmptyArray(runEnds, 0);
}

void HxSrVisWrPackageEntry::clear()
{
  packFlags = 0;
  vertexBase = indexBase = 0;
  runEnds.setPhysicalLength(0);
  dataSet.flags = 0;
  appliedTraits.reset();
  requestedTraits.reset();
  modifiedFlags = kNone;
  resetSubstTopology(0);
  baseEntry = nullptr;
  for (uint32_t k = 0; k < kWrNumKinds; ++k)
    visitActive(k, [](auto& v) { v.setPhysicalLength(0); });
}

namespace {
template <class V>
uint64_t byteCapacity(const V& v)
{
  return uint64_t(v.physicalLength()) * sizeof(typename V::value_type);
}
} // namespace

// Counts both forms of each kind, by capacity and not by length: run ends with room for 256 items
// add 1024 bytes even when empty.
uint64_t HxSrVisWrPackageEntry::cacheSize()
{
  uint64_t bytes = sizeof(*this) + byteCapacity(runEnds);
  for (uint32_t k = 0; k < kWrNumKinds; ++k)
    visit(k, [&](auto& m) { bytes += byteCapacity(m.base) + byteCapacity(m.flt); });
  return bytes;
}

uint32_t HxSrVisWrPackageEntry::arrayLength(uint32_t kind)
{
  uint32_t length = 0;
  HxSrVisWrPackageEntryRebasedArraysProvider::visit(*this, kind, [&](auto& v) { length = v.size(); });
  return length;
}

void HxSrVisWrPackageEntry::rebase(HxSrVisWrPackageEntry* base)
{
  // An entry that was its own base would make visitInUse recurse without end; takeFree passes the
  // entry itself to drop an old base.
  baseEntry = (base == this) ? nullptr : base;
}

HxVector<HxSrVisMarker>& HxSrVisWrPackageEntry::markers(uint32_t kind)
{
  // The kind must be one of the two marker kinds, since it is turned into an index by subtraction.
  auto& m = m_markers[kind - kWrSelectionMarkers];
  return m.baseForm ? m.base : m.flt;
}

bool HxSrVisWrPackageEntry::validateArrays()
{
  // Leaves bits 2 to 11, colours to sprite coordinates; indexes and markers have lengths of their
  // own.
  const uint32_t perVertex = (packFlags & HxSrVisWrPackFlagsSetter::kPerVertexArrays) >> 4;
  if (!perVertex)
    return true;
  const uint32_t vertices = vertexCount();
  bool ok = true;
  hxSrVisFlagsBinTree(perVertex, [&](uint32_t k) { ok &= arrayLength(k) == vertices; });
  return ok;
}

namespace {

// Which marker trait a marker array stands for.
struct HxSrVisValidateMarkersForSelMarker
{
  static constexpr uint32_t kTrait = kSelectionMarker;
};
struct HxSrVisValidateMarkersForMetaMarker
{
  static constexpr uint32_t kTrait = kMetafileMarker;
};

// Drops a last marker no geometry follows; a single marker from the entry's start becomes
// the entry's marker trait and the array goes, otherwise the array carries the markers.
template <class Policy>
void HxSrVisWrPackageEntry_validateMarkers(HxSrVisWrPackageEntry& e, HxVector<HxSrVisMarker>& a)
{
  // With 10 elements, markers at 0 and 10 lose the second, and the one left then becomes the
  // trait. The array must not be empty here.
  if (a.last().position == e.elementCount()) {
    a.resize(a.size() - 1);
    if (a.empty())
      return;
  }
  if (a[0].position != 0)
    return;
  if (a.size() == 1) {
    HxSrVisWrTraitValue v;
    v.bits = a[0].marker;
    e.appliedTraits.setValue(Policy::kTrait, v);
    e.appliedTraits.hold(Policy::kTrait, true);
    a.clear();
  } else {
    e.appliedTraits.hold(Policy::kTrait, false);
  }
}

} // namespace

void HxSrVisWrPackageEntry::validateOptionalArrays(uint32_t& interest, bool withMarkers)
{
  if (!withMarkers)
    return;
  if (packFlags & HxSrVisWrPackFlagsSetter::arrayBit(kWrSelectionMarkers))
    validateSelectionMarkers(interest);
  if (packFlags & HxSrVisWrPackFlagsSetter::arrayBit(kWrMetafileMarkers))
    validateMetafileMarkers(interest);
}

void HxSrVisWrPackageEntry::validateSelectionMarkers(uint32_t& interest)
{
  validateMarkerArray(kWrSelectionMarkers, interest);
}

void HxSrVisWrPackageEntry::validateMetafileMarkers(uint32_t& interest)
{
  validateMarkerArray(kWrMetafileMarkers, interest);
}

void HxSrVisWrPackageEntry::validateMarkerArray(uint32_t kind, uint32_t& interest)
{
  HxVector<HxSrVisMarker>& a = markers(kind);
  if (!a.empty() && kind == kWrSelectionMarkers)
    HxSrVisWrPackageEntry_validateMarkers<HxSrVisValidateMarkersForSelMarker>(*this, a);
  else if (!a.empty())
    HxSrVisWrPackageEntry_validateMarkers<HxSrVisValidateMarkersForMetaMarker>(*this, a);
  // The trait is wanted unless the array carries the markers from the entry's start.
  const uint32_t traitBit = 1u << (kind == kWrSelectionMarkers ? kSelectionMarker : kMetafileMarker);
  // Markers at 3 and 7 keep both the array and the trait's interest, because elements 0 to 2
  // precede the first marker.
  if (!a.empty() && a[0].position == 0)
    interest &= ~traitBit;
  else
    interest |= traitBit;
  // Set directly, not through raise, so the manager's counters stay untouched; forgetDataSet
  // likewise leaves markers out when it counts an entry out.
  if (!a.empty())
    dataSet.flags |= 1u << kind;
  else
    dataSet.flags &= ~(1u << kind);
}
