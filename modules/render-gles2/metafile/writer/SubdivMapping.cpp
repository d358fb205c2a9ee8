/*
 * Appends, cuts and re-bases the per-vertex arrays and marker lists of package entries when one
 * entry is split into others. The entry-level helpers reduce a data set to the kinds held per
 * vertex, then run a typed processor on each kind's array, so the arrays of an entry stay in step.
 * Markers go separately, because they are keyed by position.
 */
#include "writer/SubdivMapping.h"

#include <type_traits>

#include "format/SrVisError.h"

namespace {

using Set = HxSrVisWrDataSetFlags;

// Arrays copied vertex by vertex: the vertices and every attribute, never indexes or markers.
uint32_t copiedKinds(uint32_t dataSet)
{
  // Vertices are added even if the flags lack them; indexes are dropped because they refer to
  // vertices and are not stored one per vertex.
  return (dataSet | Set::kVertices) & Set::kDrawnArrays & ~Set::kIndexes;
}

// Calls Op<V>::call for a kind when both entries keep it in the same storage form; an
// entry that shares the kind with its base entry reads and writes the base's array.
template <template <class> class Op>
void applyPair(HxSrVisWrPackageEntry& dst, HxSrVisWrPackageEntry& src, uint32_t kind, SubdivMapping::AddVertexContext c)
{
  using Provider = HxSrVisWrPackageEntryRebasedArraysProvider;
  Provider::visit(src, kind, [&](auto& s) {
    Provider::visit(dst, kind, [&](auto& d) {
      using V = typename std::decay_t<decltype(d)>::value_type;
      // The nested visits instantiate this body for each pairing of storage types, so the test
      // must be made at compile time. A kind stored differently in the two entries is skipped
      // without an error.
      if constexpr (std::is_same<std::decay_t<decltype(s)>, std::decay_t<decltype(d)>>::value)
        Op<V>::call(d, s, c);
    });
  });
}

} // namespace

template <class V>
void SubdivMapping::AddVertex<V>::call(HxVector<V>& dst, const HxVector<V>& src, AddVertexContext c)
{
  // A bad index fails here, while AddVertexes treats a start past the end as an empty range.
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

void SubdivMapping::addVertex(Entry& dst, Entry& src, uint32_t v, DataSetFlags mask)
{
  const uint32_t shared = dst.baseEntry ? Entry::kSharedKinds : 0u;
  const uint32_t dataSet = (mask & shared) ? dst.dataSetInUse().flags : dst.dataSet.flags;
  hxSrVisFlagsBinTree(copiedKinds(dataSet), [&](uint32_t kind) { applyPair<AddVertex>(dst, src, kind, {v}); });
}

void SubdivMapping::addVertexes(Entry& dst, Entry& src, uint32_t first)
{
  hxSrVisFlagsBinTree(copiedKinds(dst.dataSet.flags),
                      [&](uint32_t kind) { applyPair<AddVertexes>(dst, src, kind, {first}); });
}

void SubdivMapping::truncate(Entry& entry, uint32_t count)
{
  hxSrVisFlagsBinTree(copiedKinds(entry.dataSet.flags), [&](uint32_t kind) {
    HxSrVisWrPackageEntryRebasedArraysProvider::visit(entry, kind, [&](auto& a) {
      using V = typename std::decay_t<decltype(a)>::value_type;
      Truncate<V>::call(a, {count});
    });
  });
}

void SubdivMapping::subdivide_marks(HxVector<HxSrVisMarker>& src, HxVector<HxSrVisMarker>& dst, uint32_t cut,
                                    uint32_t start, bool shift)
{
  uint32_t d = 0;
  // The scan relies on markers in ascending position order.
  while (d < src.size() && src[d].position < cut)
    ++d;
  if (d == src.size())
    return;
  if (d > 0 && src[d].position != start)
    dst.push_back(HxSrVisMarker{src[d - 1].marker, 0, 0});
  // With start 4, cut 6 and no shift, markers at 0, 6 and 9 give dst the first one at 0, then 2
  // and 5; src keeps only the one at 0.
  for (uint32_t i = d; i < src.size(); ++i)
    dst.push_back(HxSrVisMarker{src[i].marker, src[i].position - start + (shift ? 1u : 0u), 0});
  src.resize(d);
}
