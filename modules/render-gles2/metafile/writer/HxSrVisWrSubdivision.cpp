/*
 * Cuts an oversized entry along one of two paths. Without indexes, runPlain keeps the leading
 * vertices in the entry, puts the rest in a clone and repeats on that clone until the remainder
 * fits. With indexes, runIndexed scans the entire entry once per clone, and `done` remembers which
 * primitives earlier clones took. On both paths a clone is linked behind the last one kept, so the
 * pieces follow each other in the order they were made.
 */
#include "writer/HxSrVisWrSubdivision.h"

#include <algorithm>
#include <type_traits>

#include "format/SrVisError.h"
#include "writer/HxSrVisMetafileWriter.h"
#include "writer/HxSrVisWrAbandoned.h"

namespace Pack = HxSrVisWrPackFlagsSetter;
using DataSetFlags = SubdivMapping::DataSetFlags;

namespace {

// Primitives a scan takes between two questions whether the write is still wanted: a scan of
// a large union's entry runs for seconds, a question costs an atomic load.
constexpr uint32_t kPrimitivesBetweenAbortChecks = 4096;

// SubdivMapping is defined here, beside its one user, so that its per-vertex copies inline
// into the subdivision's scan.
using Set = HxSrVisWrDataSetFlags;

// Arrays copied vertex by vertex: the vertices and every attribute, never indexes or markers.
uint32_t copiedKinds(uint32_t dataSet)
{
  return (dataSet | Set::kVertices) & Set::kDrawnArrays & ~Set::kIndexes;
}

// The processors run on the arrays each entry draws with: a rebased entry's shared arrays
// are its base entry's.
template <template <class> class Op>
using PairProc = HxSrVisWrPackageEntryMultiArraysProc<Op, HxSrVisWrPackageEntryRebasedArraysProvider,
                                                      SubdivMapping::AddVertexContext>;

} // namespace

// The copied arrays run parallel, so one too short for this vertex is an error: skipping it would
// shift later values against their vertices.
template <class V>
void SubdivMapping::AddVertex<V>::call(HxVector<V>& dst, const HxVector<V>& src, AddVertexContext c)
{
  if (c.value >= src.size())
    hxSrVisFailIndex();
  dst.push_back(src[c.value]);
}

template <class V>
void SubdivMapping::AddVertexes<V>::call(HxVector<V>& dst, const HxVector<V>& src, AddVertexContext c)
{
  if (c.value < src.size())
    dst.insert(dst.end(), src.begin() + c.value, src.end());
}

// The mask does not narrow what is copied. It only decides, for a dst with a base entry, whether
// the kinds come from the set in use or from dst's own flags.
void SubdivMapping::addVertex(Entry& dst, Entry& src, uint32_t v, DataSetFlags mask)
{
  const uint32_t shared = dst.baseEntry ? Entry::kSharedKinds : 0u;
  const uint32_t dataSet = (mask & shared) ? dst.dataSetInUse().flags : dst.dataSet.flags;
  const AddVertexContext context{v};
  hxSrVisFlagsBinTree(copiedKinds(dataSet), PairProc<AddVertex>{dst, src, context});
}

void SubdivMapping::addVertexes(Entry& dst, Entry& src, uint32_t first)
{
  const AddVertexContext context{first};
  hxSrVisFlagsBinTree(copiedKinds(dst.dataSet.flags), PairProc<AddVertexes>{dst, src, context});
}

void SubdivMapping::truncate(Entry& entry, uint32_t count)
{
  const AddVertexContext context{count};
  hxSrVisFlagsBinTree(
      copiedKinds(entry.dataSet.flags),
      HxSrVisWrPackageEntryMultiArrayProc<Truncate, HxSrVisWrPackageEntryRebasedArraysProvider, AddVertexContext>{
          entry, context});
}

// Moves the markers at or past `cut` to the next piece, rebased by `start`, plus one when that
// piece begins with a fan's repeated centre. With cut 4, start 3 and markers A at 0 and B at 5, A
// stays in src while dst gets A at 0, as the marker in force there, and B at 2, or at 3 with
// shift.
void SubdivMapping::subdivide_marks(HxVector<HxSrVisMarker>& src, HxVector<HxSrVisMarker>& dst, uint32_t cut,
                                    uint32_t start, bool shift)
{
  uint32_t d = 0;
  while (d < src.size() && src[d].position < cut)
    ++d;
  if (d == src.size())
    return;
  if (d > 0 && src[d].position != start)
    dst.push_back(HxSrVisMarker{src[d - 1].marker, 0, 0});
  for (uint32_t i = d; i < src.size(); ++i)
    dst.push_back(HxSrVisMarker{src[i].marker, src[i].position - start + (shift ? 1u : 0u), 0});
  src.resize(d);
}

namespace {

// Index positions of the primitive that starts at p; 0 when none starts there.
uint32_t primitiveAt(uint32_t topology, uint32_t p, uint32_t n, uint32_t out[3])
{
  switch (topology) {
  case 1:
  case 2:
  case 3: {
    const uint32_t size = topology == 3 ? 1 : topology == 1 ? 2 : 3;
    if (uint64_t(p) + size > n)
      return 0;
    for (uint32_t i = 0; i < size; ++i)
      out[i] = p + i;
    return size;
  }
  case 9:
    if (uint64_t(p) + 2 > n)
      return 0;
    out[0] = p;
    out[1] = p + 1;
    return 2;
  case 17:
    if (p >= n)
      return 0;
    out[0] = p;
    // The last position closes the loop: with n = 4, p = 3 gives the edge 3-0.
    out[1] = p + 1 < n ? p + 1 : 0;
    return 2;
  case 10:
    if (uint64_t(p) + 3 > n)
      return 0;
    // Odd triangles swap their first two corners to keep the winding: p = 1 gives 2, 1, 3.
    out[0] = (p & 1) ? p + 1 : p;
    out[1] = (p & 1) ? p : p + 1;
    out[2] = p + 2;
    return 3;
  case 18:
    if (uint64_t(p) + 3 > n)
      return 0;
    out[0] = 0;
    out[1] = p + 1;
    out[2] = p + 2;
    return 3;
  default: return 0;
  }
}

uint32_t nextStart(uint32_t topology, uint32_t p)
{
  switch (topology) {
  case 1: return p + 2;
  case 2: return p + 3;
  default: return p + 1;
  }
}

} // namespace

HxSrVisWrSubdivision::HxSrVisWrSubdivision(HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntryManager& entries,
                                           const HxSrVisWrMemorySettings& memory, uint32_t limit)
    // Below four vertices no triangle could ever be placed.
    : m_writer(writer), m_entries(entries), m_memory(memory), m_limit(std::max(limit, 4u))
{}

HxSrVisWrSubdivision::Entry* HxSrVisWrSubdivision::run(Entry& entry, HxSrVisWrReleaseBranch& emptied)
{
  if (entry.packFlags & Pack::kIndexed)
    return runIndexed(entry, emptied);
  return runPlain(entry);
}

void HxSrVisWrSubdivision::dropIfEmpty(Entry& clone, bool empty, Entry*& insertion)
{
  if (!empty) {
    insertion = &clone;
    return;
  }
  // Markers it took count as data, so the reset empties them too.
  uint32_t interest = clone.interestFlags;
  clone.validateOptionalArrays(interest, true);
  clone.resetArrays(m_memory);
  m_entries.releaseEntry(clone);
}

HxSrVisWrSubdivision::Entry* HxSrVisWrSubdivision::runPlain(Entry& entry)
{
  Entry* member = &entry;
  Entry* insertion = &entry;
  const uint32_t l = m_limit;
  for (;;) {
    hxSrVisCheckAbandoned(m_writer.abort());
    const uint32_t topology = member->packFlags & 0x1F;
    // `keep` is how many vertices stay, `start` where the clone begins. Lists round down to whole
    // primitives; strips, loops and fans repeat one or two vertices so that the primitives across
    // the cut are still drawn. With limit 4 a line strip keeps 0 to 3 and its clone starts at 3,
    // which draws the edge 3-4.
    uint32_t keep = l, start = l;
    switch (topology) {
    case 1: keep = start = l & ~1u; break;
    case 2: keep = start = l - l % 3; break;
    case 9:
    case 17:
    case 18: start = l - 1; break;
    case 10: start = l - 2; break;
    default: break;
    }
    if (member->vertexCount() <= keep)
      return &entry;
    Entry& clone = *m_entries.cloneEntry(*member, nullptr, m_memory);
    m_entries.linkAfter(insertion, clone);
    const bool fan = topology == 18, loop = topology == 17;
    // The centre must come first in the clone: limit 4 cuts a fan of 0 to 5 into 0, 1, 2, 3 and 0,
    // 3, 4, 5.
    if (fan)
      SubdivMapping::addVertex(clone, *member, 0, DataSetFlags(0));
    SubdivMapping::addVertexes(clone, *member, start);
    // A cut loop becomes two strips, the second ending in vertex 0 for the closing edge: five
    // vertices under limit 4 give 0, 1, 2, 3 and 3, 4, 0. A further pass reads the topology again
    // and cuts the clone as a strip.
    if (loop) {
      SubdivMapping::addVertex(clone, *member, 0, DataSetFlags(0));
      member->packFlags = (member->packFlags & ~0x1Fu) | 9u;
      clone.packFlags = (clone.packFlags & ~0x1Fu) | 9u;
    }
    // The member may shrink only now, since the copies above read its tail.
    SubdivMapping::truncate(*member, keep);
    for (uint32_t kind : {uint32_t(kWrSelectionMarkers), uint32_t(kWrMetafileMarkers)}) {
      if (!member->markers(kind).empty())
        SubdivMapping::subdivide_marks(member->markers(kind), clone.markers(kind), keep, start, fan);
    }
    dropIfEmpty(clone, clone.vertexCount() == 0, insertion);
    if (clone.vertexCount() <= keep)
      return &entry;
    member = &clone;
  }
}

// The passes come to an end because a new clone is empty and a primitive brings at most three
// vertices, below the minimum limit of four, so each pass places at least the first one
// outstanding.
HxSrVisWrSubdivision::Entry* HxSrVisWrSubdivision::runIndexed(Entry& entry, HxSrVisWrReleaseBranch& emptied)
{
  SubdivMapping::EntryMapping mapping;
  Entry* insertion = &entry;
  Entry* first = nullptr;
  while (!mapping.complete) {
    hxSrVisCheckAbandoned(m_writer.abort());
    // Numbering starts over in each clone, so a vertex used in two clones is copied into both.
    m_vertexMapping.assign(entry.vertexCount(), SubdivMapping::VertexMapping());
    Entry& clone = *m_entries.cloneEntry(entry, nullptr, m_memory);
    m_entries.linkAfter(insertion, clone);
    // The scan writes out each primitive's own indexes, so the clone is a plain list.
    clone.packFlags &= ~uint32_t(Pack::kStrip | Pack::kLoopOrFan);
    m_writer.reserveVertexes(&clone, m_limit);
    m_writer.reserveIndexes(&clone, m_limit / 4);
    mapping.complete = scanIndexed(entry, clone, mapping);
    dropIfEmpty(clone, clone.indexCount() == 0, insertion);
    if (clone.indexCount() && !first)
      first = &clone;
  }
  // With no new entry left the flush goes on behind the emptied one.
  Entry* follow = first ? first : entry.chainNext;
  entry.resetArrays(m_memory);
  emptied.add(entry);
  if (entry.useCount == 0)
    m_entries.releaseEntry(entry);
  return follow;
}

bool HxSrVisWrSubdivision::scanIndexed(Entry& m, Entry& c, SubdivMapping::EntryMapping& mapping)
{
  std::vector<uint8_t>& done = mapping.done;
  const uint32_t topology = m.packFlags & 0x1F;
  const HxSrVisRenderAbort* abort = m_writer.abort();
  bool skipped = false;
  auto scan = [&](auto& indexes) {
    const uint32_t n = indexes.size();
    if (done.empty())
      done.assign(n, 0);
    uint32_t cursor[2] = {0, 0};
    uint64_t previous[2] = {0, 0};
    uint32_t at[3];
    uint32_t untilAbortCheck = kPrimitivesBetweenAbortChecks;
    for (uint32_t p = 0;; p = nextStart(topology, p)) {
      const uint32_t size = primitiveAt(topology, p, n, at);
      if (size == 0)
        break;
      if (--untilAbortCheck == 0) {
        hxSrVisCheckAbandoned(abort);
        untilAbortCheck = kPrimitivesBetweenAbortChecks;
      }
      // Markers advance even past primitives already placed, so each clone repeats those that
      // precede its own primitives. A marker inside a primitive waits for the next start: position
      // 4 in a triangle list takes effect at p = 6.
      for (uint32_t k = 0; k < 2; ++k) {
        HxVector<HxSrVisMarker>& marks = m.markers(kWrSelectionMarkers + k);
        while (cursor[k] < marks.size() && marks[cursor[k]].position <= p) {
          if (k == 0)
            m_writer.appendSelectionMarker(&c, previous[k], marks[cursor[k]].marker);
          else
            m_writer.appendMetafileMarker(&c, previous[k], marks[cursor[k]].marker);
          previous[k] = marks[cursor[k]].marker;
          ++cursor[k];
        }
      }
      if (done[p])
        continue;
      // A new vertex repeated within one primitive is counted twice, so the estimate can be high
      // but not low.
      uint32_t unmapped = 0;
      for (uint32_t i = 0; i < size; ++i) {
        const uint32_t v = uint32_t(indexes[at[i]]);
        if (v >= m_vertexMapping.size())
          hxSrVisFailIndex();
        unmapped += m_vertexMapping[v].mapped ? 0 : 1;
      }
      // The clone ends with at most m_limit - 1 vertices. The scan goes on after a miss, as later
      // primitives may need only vertices already mapped: with limit 4 and triangle 0, 1, 2
      // placed, 0, 2, 3 waits but 2, 1, 0 still fits.
      if (uint64_t(c.vertexCount()) + unmapped >= m_limit) {
        skipped = true;
        continue;
      }
      for (uint32_t i = 0; i < size; ++i) {
        const uint32_t v = uint32_t(indexes[at[i]]);
        SubdivMapping::VertexMapping& mapped = m_vertexMapping[v];
        if (!mapped.mapped) {
          // The new index is the count before the copy, so this must precede addVertex.
          mapped = {c.vertexCount(), 1};
          SubdivMapping::addVertex(c, m, v, HxSrVisWrDataSetFlags::kAttributeArrays);
        }
        if (c.indexes().baseForm)
          c.indexes().base.push_back(int32_t(mapped.newIndex));
        else
          c.indexes().flt.push_back(uint16_t(mapped.newIndex));
      }
      done[p] = 1;
    }
  };
  if (m.indexes().baseForm)
    scan(m.indexes().base);
  else
    scan(m.indexes().flt);
  return !skipped;
}
