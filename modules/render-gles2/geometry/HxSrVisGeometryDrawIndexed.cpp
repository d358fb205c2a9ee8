// World-coordinate drawing in indexed mode: one vertex array, primitives as indexes.
#include "geometry/HxSrVisGeometryDrawWCS.h"
#include "geometry/HxSrVisTriangulator.h"

// Both are defined next to the direct primitives and share their outline templates. They are
// declared by hand here, so a changed parameter list shows up at link time rather than when
// compiling.
HxGeVector3d hxSrVisIndexedNewellNormal(std::uint32_t count, const HxGePoint3d* points, const std::int32_t* indexes);
bool hxSrVisIsConvexIndexedQuad(const HxGePoint3d* points, const std::int32_t* indexes);

namespace {

constexpr std::uint32_t kGiven = 0x20;
constexpr std::uint32_t kIndexedPoints = 0x10023;
// Subscripted by LinesPrimType, so the entries must stay in the order of that enumeration; the
// triangle table follows TrianglesPrimType in the same way.
constexpr std::uint32_t kIndexedLines[] = {0x10021, 0x10031, 0x10029};
constexpr std::uint32_t kIndexedTriangles[] = {0x10022, 0x1002A, 0x10032};

} // namespace

void HxSrVisGeometryDrawWCS::resetIndexedState()
{
  m_indexedCount = 0;
  m_pIndexedPoints = nullptr;
  m_indexedData = HxSrVisVertexData();
}

// Keeps the caller's pointer without copying, so the points must live until endIndexedMode. Once a
// primitive has written the arrays into an entry, later ones inherit them, and a replacement here
// would no longer match what the indexes refer to; the call is then ignored.
void HxSrVisGeometryDrawWCS::setIndexedPoints(std::uint32_t count, const HxGePoint3d* points)
{
  if (m_arraysEntry.get())
    return;
  m_indexedCount = count;
  m_pIndexedPoints = points;
}

void HxSrVisGeometryDrawWCS::setIndexedVetrexData(const HxSrVisVertexData& data)
{
  if (!m_arraysEntry.get())
    m_indexedData = data;
}

void HxSrVisGeometryDrawWCS::beginIndexedMode(std::uint32_t count, const HxGePoint3d* points,
                                              const HxSrVisVertexData& data)
{
  // Detaching has to come first: both setters below do nothing while an arrays entry is attached,
  // and the previous mode's vertices would stay in use.
  m_arraysEntry.detach();
  resetIndexedState();
  // The whole array goes into the extents once, including points no index mentions; the indexed
  // primitives add nothing themselves.
  pointsForExtents(count, points);
  setIndexedPoints(count, points);
  setIndexedVetrexData(data);
  m_enabledArrays = static_cast<std::uint8_t>(data.enabledArrays());
  m_lastEntry.detach();
  m_bIndexedMode = true;
}

void HxSrVisGeometryDrawWCS::endIndexedMode()
{
  // Both cached entries go, so the next mode writes its own arrays and is not ordered against this
  // one's primitives. Afterwards this object no longer refers to the caller's points and data.
  m_arraysEntry.detach();
  resetIndexedState();
  m_lastEntry.detach();
  m_enabledArrays = 0;
  m_bIndexedMode = false;
}

// Triangles and convex quadrilaterals are drawn as fans; a concave quadrilateral is
// triangulated like longer outlines (indexes out of range are left to the fan's checks).
bool HxSrVisGeometryDrawWCS::indexedFanFits(std::uint32_t count, const std::int32_t* indexes) const
{
  if (count == 3)
    return true;
  if (count != 4 || !m_pIndexedPoints)
    return false;
  // The convexity test reads points[indexes[i]] without a range check, so a stray index has to be
  // caught before it.
  for (std::uint32_t i = 0; i < 4; ++i)
    if (indexes[i] < 0 || std::uint32_t(indexes[i]) >= m_indexedCount)
      return true;
  return hxSrVisIsConvexIndexedQuad(m_pIndexedPoints, indexes);
}

bool HxSrVisGeometryDrawWCS::indexedAllowed(std::uint32_t count, const std::int32_t* indexes) const
{
  return m_pContainer && m_pWriter && count && indexes && m_bIndexedMode;
}

void HxSrVisGeometryDrawWCS::setAdditionalFlagsForEnabledVertexData(Entry* entry, std::uint8_t flags)
{
  // Takes the place of the real arrays, since the shared routine tests these pointers for null and
  // does not read the elements. Flags 3, for example, switch on vertex colours and lighting and
  // drop secondary normals. colorRep must be the real one because it decides blending.
  HxSrVisVertexData present;
  static const HxSrVisColorRGBA kAnyColor;
  static const HxGeVector3d kAnyNormal;
  present.colorRep = m_indexedData.colorRep;
  present.colors = (flags & 1) ? &kAnyColor : nullptr;
  present.normals[HxSrVisVertexData::kPrimary] = (flags & 2) ? &kAnyNormal : nullptr;
  present.normals[HxSrVisVertexData::kSecondary] = (flags & 4) ? &kAnyNormal : nullptr;
  setAdditionalFlagsForVertexData(entry, present);
}

void HxSrVisGeometryDrawWCS::setIndexedArrays(Entry* entry, std::uint32_t packFlags)
{
  if (!entry || m_arraysEntry.get())
    return;
  // The entry may hold an earlier indexed mode's arrays already: this mode's indexes count
  // from the vertices appended now.
  m_pWriter->fixAddressation(entry);
  m_pWriter->addVertexes(entry, m_indexedCount, m_pIndexedPoints, nullptr, kGiven);
  // The writer refuses arrays the entry was not requested with: hand over only those.
  hxSrVisAppendVertexData(m_pWriter, entry, m_indexedCount, m_indexedData.maskedBy(packFlags));
}

// The first primitive of a mode writes the vertex arrays into its entry and caches that entry; the
// following ones inherit from it and add just their indexes, or the triangles of an outline.
void HxSrVisGeometryDrawWCS::drawIndexed(std::uint32_t packFlags, std::uint32_t count, const std::int32_t* indexes,
                                         const std::uint8_t* flags, bool polygon)
{
  // Merging the flags into the request makes the entry one that accepts those arrays, and the same
  // bits later select what maskedBy keeps. Flags 3 become 0xC0, turning 0x10023 into 0x100E3.
  if (flags)
    packFlags |= std::uint32_t(*flags) << 6;
  Entry* entry = m_pWriter->getPackEntry(packFlags, nullptr, kWrFindOrCreateEntry);
  setAdditionalFlagsForEnabledVertexData(entry, flags ? *flags : 0);
  if (Entry* arrays = m_arraysEntry.get()) {
    // The inherited arrays start at vertex 0: the indexes need no base of their own.
    m_pWriter->inheritPackEntry(entry, arrays);
  } else {
    setIndexedArrays(entry, packFlags);
    if (entry)
      m_pWriter->attachCachingEntry(entry, m_arraysEntry);
  }
  if (polygon) {
    const HxGeVector3d normal = hxSrVisIndexedNewellNormal(count, m_pIndexedPoints, indexes);
    HxSrVisTriangulator triangulator;
    triangulator.triangulateIndexed(entry, m_pWriter, m_pIndexedPoints, indexes, normal, count, false);
  } else {
    m_pWriter->addIndexes(entry, count, indexes, nullptr, false, 0, kGiven);
  }
  m_enabledArrays = flags ? *flags : 0;
  if (entry) {
    // m_lastEntry remembers the entry of the previous primitive in this mode, so the two can be
    // put in sequence. It is empty for the first primitive, which needs no move.
    if (Entry* last = m_lastEntry.get())
      m_pWriter->movePackEntryAfter(last, entry);
    m_pWriter->attachCachingEntry(entry, m_lastEntry);
  }
  m_pWriter->releasePackEntry(entry);
}

void HxSrVisGeometryDrawWCS::indexedPolypoint(std::uint32_t count, const std::int32_t* indexes)
{
  if (indexedAllowed(count, indexes))
    drawIndexed(kIndexedPoints, count, indexes, nullptr, false);
}

void HxSrVisGeometryDrawWCS::indexedPolypoint(std::uint32_t count, const std::int32_t* indexes, std::uint8_t flags)
{
  // A call asking for an array outside the enabled mask is dropped whole, not drawn without it:
  // with mask 3, flags 5 leave 5 & ~3 = 4.
  if (indexedAllowed(count, indexes) && (flags & ~m_enabledArrays) == 0)
    drawIndexed(kIndexedPoints, count, indexes, &flags, false);
}

void HxSrVisGeometryDrawWCS::indexedPolyline(std::uint32_t count, const std::int32_t* indexes, LinesPrimType type)
{
  if (!indexedAllowed(count, indexes))
    return;
  // One index makes no segment, so it becomes a point.
  if (count == 1)
    return indexedPolypoint(1, indexes);
  drawIndexed(kIndexedLines[type], count, indexes, nullptr, false);
}

void HxSrVisGeometryDrawWCS::indexedPolyline(std::uint32_t count, const std::int32_t* indexes, LinesPrimType type,
                                             std::uint8_t flags)
{
  if (!indexedAllowed(count, indexes) || (flags & ~m_enabledArrays))
    return;
  if (count == 1)
    return indexedPolypoint(1, indexes, flags);
  drawIndexed(kIndexedLines[type], count, indexes, &flags, false);
}

void HxSrVisGeometryDrawWCS::indexedTriangle(std::uint32_t count, const std::int32_t* indexes, TrianglesPrimType type)
{
  if (!indexedAllowed(count, indexes))
    return;
  // Two indexes are drawn as a line; a single one goes on from indexedPolyline to a point.
  if (count < 3)
    return indexedPolyline(count, indexes, kLineStrip);
  drawIndexed(kIndexedTriangles[type], count, indexes, nullptr, false);
}

void HxSrVisGeometryDrawWCS::indexedTriangle(std::uint32_t count, const std::int32_t* indexes, TrianglesPrimType type,
                                             std::uint8_t flags)
{
  if (!indexedAllowed(count, indexes) || (flags & ~m_enabledArrays))
    return;
  if (count < 3)
    return indexedPolyline(count, indexes, kLineStrip, flags);
  drawIndexed(kIndexedTriangles[type], count, indexes, &flags, false);
}

void HxSrVisGeometryDrawWCS::indexedPolygon(std::uint32_t count, const std::int32_t* indexes)
{
  if (!indexedAllowed(count, indexes))
    return;
  if (count < 3)
    return indexedPolyline(count, indexes, kLineStrip);
  if (indexedFanFits(count, indexes))
    return indexedTriangle(count, indexes, count == 3 ? kTriangles : kTriangleFan);
  // The triangulator turns the outline into separate triangles, hence the kTriangles flags
  // whatever the corner count.
  drawIndexed(kIndexedTriangles[kTriangles], count, indexes, nullptr, true);
}

void HxSrVisGeometryDrawWCS::indexedPolygon(std::uint32_t count, const std::int32_t* indexes, std::uint8_t flags)
{
  if (!indexedAllowed(count, indexes) || (flags & ~m_enabledArrays))
    return;
  if (count < 3)
    return indexedPolyline(count, indexes, kLineStrip, flags);
  if (indexedFanFits(count, indexes))
    return indexedTriangle(count, indexes, count == 3 ? kTriangles : kTriangleFan, flags);
  drawIndexed(kIndexedTriangles[kTriangles], count, indexes, &flags, true);
}
