// Addressing the primitives just added to an entry: selection markers per primitive,
// and the delayed mapping that collects triangles for a later texture mapping.

#include <algorithm>
#include <cstring>
#include <vector>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/SrVisError.h"
#include "writer/HxSrVisDelayedMappingEntry.h"
#include "writer/HxSrVisMetafileWriter.h"

using Writer = HxSrVisMetafileWriter;
namespace Pack = HxSrVisWrPackFlagsSetter;

namespace {

// Bits 9 to 13, where Pack::arrayBit places these kinds. flushDelayMappingCache tracks the written
// ones five bits higher, in 0x7C000.
constexpr uint32_t kMappedArrays = 0x3E00; // tangent and binormal normals, three texture coordinates

HxGePoint3d pointOf(const HxGeVector3d& v)
{
  return {v.x, v.y, v.z};
}
HxGePoint3d pointOf(const FltDataType<3>& v)
{
  return {v.v[0], v.v[1], v.v[2]};
}

} // namespace

// Gives each primitive from `first` on one marker, placed at the primitive's first vertex
// position, or index position for an indexed entry. Unless `absolute`, `first` counts from the
// entry's base: with triangles, base 6, first 0 and 12 vertices, markers[0] goes to position 6 and
// markers[1] to 9. The caller must supply a marker for each step up to the end.
void Writer::generateSelectionMarkers(Entry* e, const int64_t* markers, bool absolute, uint32_t first)
{
  if (!e)
    return;
  // Without a stream only the presence of markers is noted; the topology and null checks below do
  // not run.
  if (!writing()) {
    e->raiseDataSet(kWrSelectionMarkers);
    return;
  }
  const uint32_t topology = e->packFlags & 0x1F;
  if (topology != 1 && topology != 2 && topology != 3)
    hxSrVisFail(kSrVisInvalidInput);
  if (!markers)
    hxSrVisFail(kSrVisNullArgument);
  const uint32_t step = topology == 3 ? 1 : topology == 1 ? 2 : 3;
  const bool indexed = e->packFlags & Pack::kIndexed;
  uint32_t p = first + (absolute ? 0 : (indexed ? e->indexBase : e->vertexBase));
  const uint32_t end = indexed ? e->indexCount() : e->vertexCount();
  HxVector<HxSrVisMarker>& a = e->markers(kWrSelectionMarkers);
  for (uint32_t k = 0; p < end; ++k, p += step) {
    const uint64_t value = uint64_t(markers[k]);
    // A second marker for the position marked last replaces it, so that position is not listed
    // twice.
    if (!a.empty() && a.last().position == p) {
      a.last().marker = value;
      a.last().reserved = 0;
    } else {
      a.push_back(HxSrVisMarker{value, p, 0});
    }
  }
}

// The list takes the pointer, not a copy: later calls fill and rebase the caller's object, which
// must live as long as it stays listed.
void Writer::startDelayMappingEntry(HxSrVisDelayedMappingEntry* entry)
{
  if (!entry)
    hxSrVisFail(kSrVisNullArgument);
  entry->container = m_container;
  m_delayed.push_back(entry);
}

// Turns the primitives added since the entry's base into separate triangles and appends them to
// the delayed entry started last.
void Writer::useDelayMapping(Entry* e)
{
  if (!e || !writing())
    return;
  if (m_delayed.empty())
    hxSrVisFail(kSrVisInvalidInput);
  const uint32_t topology = e->packFlags & 0x1F;
  // Plain triangles (2), strips (10) and fans (18) share the low three bits 010.
  if ((topology & 7) != 2)
    hxSrVisFail(kSrVisInvalidInput);
  const bool indexed = e->packFlags & Pack::kIndexed;
  const uint32_t start = indexed ? e->indexBase : e->vertexBase;
  const uint32_t end = indexed ? e->indexCount() : e->vertexCount();
  if (start >= end)
    return;
  const uint32_t needs = e->packFlags & kMappedArrays;
  if (!needs || e->arrayLength(kWrPrimaryNormals) == 0)
    hxSrVisFail(kSrVisInvalidInput);
  for (uint32_t kind : {uint32_t(kWrDiffuseTexCoords), uint32_t(kWrOpacityTexCoords), uint32_t(kWrBumpTexCoords)})
    if ((needs & Pack::arrayBit(kind)) && (e->arrayLength(kind) == 0 || (indexed && e->indexCount() == 0)))
      hxSrVisFail(kSrVisInvalidInput);

  HxSrVisDelayedMappingEntry& top = *m_delayed.last();
  // The entry's vertices, primary normals and (indexed) indexes, each in its storage form.
  struct Filler
  {
    const HxGePoint3d* vertices;
    const FltDataType<3>* fltVertices;
    const HxGeVector3d* normals;
    const FltDataType<3>* fltNormals;
    const int32_t* indexes;
    const uint16_t* shortIndexes;
    uint32_t vertexCount;
    // Size of top.arrayIds at gathering time, which is the slot the next flushed array id will
    // take.
    int32_t batch;

    uint32_t vertexAt(uint32_t position) const
    {
      if (indexes)
        return uint32_t(indexes[position]);
      return shortIndexes ? uint32_t(shortIndexes[position]) : position;
    }
    void fill(HxSrVisDelayedMappingEntry::ArrayElement& el, uint32_t a, uint32_t b, uint32_t c) const
    {
      const uint32_t at[3] = {vertexAt(a), vertexAt(b), vertexAt(c)};
      for (int i = 0; i < 3; ++i) {
        // A negative 32-bit index turns into a huge unsigned one and fails here too.
        if (at[i] >= vertexCount)
          hxSrVisFailIndex();
        el.indexes[i] = at[i];
        el.positions[i] = vertices ? vertices[at[i]] : pointOf(fltVertices[at[i]]);
      }
      // The second corner's normal stands for the whole triangle.
      el.normal = (normals ? pointOf(normals[at[1]]) : pointOf(fltNormals[at[1]])).asVector();
      el.batch = batch;
    }
  };
  auto& vertices = e->vertices();
  auto& normals = e->normals(kWrPrimaryNormals);
  auto& ids = e->indexes();
  // The vertex count is the smaller of both lengths, so one check covers vertices and normals.
  const Filler filler{vertices.baseForm ? vertices.base.asArrayPtr() : nullptr,
                      vertices.baseForm ? nullptr : vertices.flt.asArrayPtr(),
                      normals.baseForm ? normals.base.asArrayPtr() : nullptr,
                      normals.baseForm ? nullptr : normals.flt.asArrayPtr(),
                      indexed && ids.baseForm ? ids.base.asArrayPtr() : nullptr,
                      indexed && !ids.baseForm ? ids.flt.asArrayPtr() : nullptr,
                      std::min(e->vertexCount(), e->arrayLength(kWrPrimaryNormals)),
                      int32_t(top.arrayIds.size())};
  // The triangles are gathered first, so that a bad index leaves the top entry as it was.
  std::vector<HxSrVisDelayedMappingEntry::ArrayElement> gathered;
  auto fill = [&](uint32_t a, uint32_t b, uint32_t c) {
    gathered.emplace_back();
    filler.fill(gathered.back(), a, b, c);
  };
  // Every second strip triangle swaps its first two corners to keep the winding: positions 0 to 3
  // give (0,1,2) and (2,1,3).
  if (topology == 10) {
    bool odd = false;
    for (uint32_t s = start; s + 2 < end; ++s, odd = !odd)
      odd ? fill(s + 1, s, s + 2) : fill(s, s + 1, s + 2);
  } else if (topology == 18) {
    for (uint32_t i = start + 2; i < end; ++i)
      fill(start, i - 1, i);
  } else {
    // One or two positions left over at the end form no triangle and are dropped.
    for (uint32_t s = start; s + 2 < end; s += 3)
      fill(s, s + 1, s + 2);
  }
  for (const HxSrVisDelayedMappingEntry::ArrayElement& el : gathered)
    top.elements.push_back(el);
  top.packEntry = e;
  // Sets the needed arrays anew and clears the written bits 14 to 18, so the next array flushed
  // opens a new batch.
  top.flags = (top.flags & ~0x7FE00u) | needs;
}

// Called after a mapped array is written: records its container id in the delayed entries, newest
// first. An entry that already has this array ends the walk.
void Writer::flushDelayMappingCache(uint32_t arrayBit, uint32_t arrayId, uint32_t vertexBase)
{
  for (uint32_t k = m_delayed.size(); k-- > 0;) {
    HxSrVisDelayedMappingEntry& d = *m_delayed[k];
    const uint32_t written = arrayBit << 5;
    if (d.flags & written)
      return;
    // Must be read before the written bit is set below, or no array would count as the first.
    const bool firstOfBatch = !(d.flags & 0x7C000u);
    d.flags |= written;
    d.arrayIds.push_back(arrayId);
    if (!firstOfBatch)
      continue;
    // Gathered indexes count from the entry's own vertices, so index 2 behind 100 packed vertices
    // becomes 102. Starting at rebasedCount keeps earlier batches from being shifted twice.
    if (vertexBase)
      for (uint32_t i = d.rebasedCount; i < d.elements.size(); ++i)
        for (uint32_t& index : d.elements[i].indexes)
          index += vertexBase;
    d.rebasedCount = uint32_t(d.elements.size());
  }
}
