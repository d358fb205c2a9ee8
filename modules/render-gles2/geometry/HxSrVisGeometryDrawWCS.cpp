// World-coordinate drawing: direct primitives, polygons, extents.
#include "geometry/HxSrVisGeometryDrawWCS.h"

#include "geometry/HxSrVisTriangulator.h"
#include "kit/HxRxObjectImpl.h"

namespace {

constexpr std::uint32_t kGiven = 0x20;
constexpr std::uint32_t kPointsFlags = 0x10003;
constexpr std::uint32_t kPolygonFlags = 0x10002;
constexpr std::uint32_t kLinesFlags[] = {0x10001, 0x10011, 0x10009};
constexpr std::uint32_t kTrianglesFlags[] = {0x10002, 0x1000A, 0x10012};
constexpr std::uint32_t kBlending = 1;
constexpr std::uint32_t kLighting = 2;

// Used where a primitive has no data of its own. It lives at namespace scope so that references
// bound to it stay valid.
const HxSrVisVertexData kNoVertexData;

// Newell's normal of an outline, not normalised.
template <class PointAt>
HxGeVector3d newellNormal(std::uint32_t count, PointAt point)
{
  // For a flat outline the length is twice the enclosed area and the sign follows the winding. For
  // the unit square (0,0), (1,0), (1,1), (0,1) at z = 0 only the third edge contributes, (1 - 0) *
  // (1 + 1) = 2, giving (0, 0, 2); the reverse order gives (0, 0, -2).
  HxGeVector3d n(0, 0, 0);
  for (std::uint32_t i = 0; i < count; ++i) {
    const HxGePoint3d& p = point(i);
    // The last point pairs with the first, so the outline closes itself. A first point repeated at
    // the end does no harm, as an edge between equal points adds zero.
    const HxGePoint3d& q = point(i + 1 == count ? 0 : i + 1);
    n.x += (p.y - q.y) * (p.z + q.z);
    n.y += (p.z - q.z) * (p.x + q.x);
    n.z += (p.x - q.x) * (p.y + q.y);
  }
  return n;
}

// Whether no corner of the outline turns against its Newell normal: a fan around its
// first point then covers exactly its area.
template <class PointAt>
bool isConvexOutline(std::uint32_t count, PointAt point)
{
  // For (0,0), (4,0), (1,1), (0,4) at z = 0 the normal is (0, 0, 8). At (1,1) the edges (-3,1) and
  // (-1,3) have the cross product -8, and -8 * 8 = -64 reveals the inward corner.
  const HxGeVector3d n = newellNormal(count, point);
  for (std::uint32_t i = 0; i < count; ++i) {
    const HxGePoint3d& a = point(i);
    const HxGePoint3d& b = point((i + 1) % count);
    const HxGePoint3d& c = point((i + 2) % count);
    // Strictly negative, so straight corners and repeated points still count as convex, and so
    // does an outline whose normal is zero.
    if ((b - a).crossProduct(c - b).dotProduct(n) < 0)
      return false;
  }
  return true;
}

} // namespace

bool hxSrVisIsConvexQuad(const HxGePoint3d* points)
{
  return isConvexOutline(4, [points](std::uint32_t i) -> const HxGePoint3d& { return points[i]; });
}

// Indexes are used as they come; indexedFanFits checks their range before calling.
bool hxSrVisIsConvexIndexedQuad(const HxGePoint3d* points, const std::int32_t* indexes)
{
  return isConvexOutline(4, [=](std::uint32_t i) -> const HxGePoint3d& { return points[indexes[i]]; });
}

HxSmartPtr<HxSrVisGeometryDraw> HxSrVisGeometryDrawWCS::createObject(HxSrVisMetafileContainer* container,
                                                                     HxSrVisMetafileWriter* writer,
                                                                     HxGeExtents3d* extents, bool accumulateExtents)
{
  return HxRxObjectImpl<HxSrVisGeometryDrawWCS, HxSrVisGeometryDraw>::createObject(container, writer, extents,
                                                                                   accumulateExtents);
}

HxSrVisGeometryDrawWCS::HxSrVisGeometryDrawWCS(HxSrVisMetafileContainer* container, HxSrVisMetafileWriter* writer,
                                               HxGeExtents3d* extents, bool accumulateExtents)
    : m_pContainer(container), m_pWriter(writer), m_pExtents(extents), m_bAccumulateExtents(accumulateExtents)
{}

HxSrVisGeometryDrawWCS::~HxSrVisGeometryDrawWCS()
{
  // Lets go of the cached entries in case indexed mode was left open. The container and writer are
  // not deleted, because the object merely points at them.
  m_arraysEntry.detach();
  m_lastEntry.detach();
  m_pContainer = nullptr;
  m_pWriter = nullptr;
}

void HxSrVisGeometryDrawWCS::addExtents(const HxGePoint3d& p)
{
  if (m_pExtents)
    m_pExtents->addPoint(p); // an invalid box becomes the single point
}

void HxSrVisGeometryDrawWCS::pointsForExtents(std::uint32_t count, const HxGePoint3d* points)
{
  // A null extents pointer is handled in addExtents, so accumulation may be on without a box.
  if (!m_bAccumulateExtents || !points)
    return;
  for (std::uint32_t i = 0; i < count; ++i)
    addExtents(points[i]);
}

void HxSrVisGeometryDrawWCS::getTransformedPoints(std::uint32_t count, const HxGePoint3d* in, HxGePoint3d* out)
{
  // World coordinates are the output system here, so the points pass unchanged; out must have room
  // for count of them.
  std::copy(in, in + count, out);
}

void HxSrVisGeometryDrawWCS::getTransformedVector(HxGeVector3d&)
{}

void HxSrVisGeometryDrawWCS::setAdditionalFlagsForVertexData(Entry* entry, const HxSrVisVertexData& data)
{
  // Each state is either enabled or dropped, never left alone: the writer may return an existing
  // entry, still carrying what an earlier primitive set.
  if (data.colors) {
    m_pWriter->enableShading(entry, kShadingVertexColors);
    if (data.colorRep <= 3)
      m_pWriter->enableAttribute(entry, kBlending);
    else
      m_pWriter->dropAttribute(entry, kBlending);
  } else {
    m_pWriter->dropShading(entry, kShadingVertexColors);
    m_pWriter->dropAttribute(entry, kBlending);
  }
  // Lighting follows the primary normals alone; secondary normals change just a shading option.
  if (data.normals[HxSrVisVertexData::kPrimary])
    m_pWriter->enableAttribute(entry, kLighting);
  else
    m_pWriter->dropAttribute(entry, kLighting);
  if (data.normals[HxSrVisVertexData::kSecondary])
    m_pWriter->enableShading(entry, kShadingSecondaryNormals);
  else
    m_pWriter->dropShading(entry, kShadingSecondaryNormals);
}

void HxSrVisGeometryDrawWCS::setArrays(Entry* entry, std::uint32_t count, const HxSrVisVertexData& data)
{
  hxSrVisAppendVertexData(m_pWriter, entry, count, data);
}

void HxSrVisGeometryDrawWCS::drawStep(std::uint32_t packFlags, std::uint32_t count, const HxGePoint3d* points,
                                      const HxSrVisVertexData* data)
{
  pointsForExtents(count, points);
  const HxSrVisVertexData& d = data ? *data : kNoVertexData;
  // The data's own flags join the request because the writer refuses arrays the entry was not
  // requested with.
  Entry* entry = m_pWriter->getPackEntry(packFlags | d.packFlags(), nullptr, kWrFindOrCreateEntry);
  setAdditionalFlagsForVertexData(entry, d);
  m_pWriter->addVertexes(entry, count, points, nullptr, kGiven);
  if (data)
    setArrays(entry, count, d);
  // Indexed mode makes the same call just before appending its vertices, so that its indexes count
  // from them. Making it after this primitive leaves the entry ready for the next one.
  m_pWriter->fixAddressation(entry);
  m_pWriter->releasePackEntry(entry);
}

void HxSrVisGeometryDrawWCS::polypoint(std::uint32_t count, const HxGePoint3d* points)
{
  if (m_pContainer && m_pWriter && count && points)
    drawStep(kPointsFlags, count, points, nullptr);
}

void HxSrVisGeometryDrawWCS::polypoint(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data)
{
  if (m_pContainer && m_pWriter && count && points)
    drawStep(kPointsFlags, count, points, &data);
}

void HxSrVisGeometryDrawWCS::polyline(std::uint32_t count, const HxGePoint3d* points, LinesPrimType type)
{
  if (!m_pWriter || !count || !points)
    return;
  if (count == 1)
    return polypoint(1, points);
  drawStep(kLinesFlags[type], count, points, nullptr);
}

void HxSrVisGeometryDrawWCS::polyline(std::uint32_t count, const HxGePoint3d* points, LinesPrimType type,
                                      const HxSrVisVertexData& data)
{
  if (!m_pWriter || !count || !points)
    return;
  if (count == 1)
    return polypoint(1, points, data);
  drawStep(kLinesFlags[type], count, points, &data);
}

void HxSrVisGeometryDrawWCS::triangle(std::uint32_t count, const HxGePoint3d* points, TrianglesPrimType type)
{
  if (!m_pWriter || !count || !points)
    return;
  // Two points become a line, and one point passes through polyline to polypoint.
  if (count < 3)
    return polyline(count, points, kLineStrip);
  drawStep(kTrianglesFlags[type], count, points, nullptr);
}

void HxSrVisGeometryDrawWCS::triangle(std::uint32_t count, const HxGePoint3d* points, TrianglesPrimType type,
                                      const HxSrVisVertexData& data)
{
  if (!m_pWriter || !count || !points)
    return;
  if (count < 3)
    return polyline(count, points, kLineStrip, data);
  drawStep(kTrianglesFlags[type], count, points, &data);
}

void HxSrVisGeometryDrawWCS::polygon(std::uint32_t count, const HxGePoint3d* points)
{
  if (!m_pWriter || !count || !points)
    return;
  // Short outlines go to this class's own primitives, not to an override.
  if (count < 3)
    return HxSrVisGeometryDrawWCS::polyline(count, points, kLineStrip);
  // A convex quadrilateral is a fan; a concave one is triangulated like longer outlines.
  if (count == 3 || (count == 4 && hxSrVisIsConvexQuad(points)))
    return HxSrVisGeometryDrawWCS::triangle(count, points, count == 3 ? kTriangles : kTriangleFan);
  // Reached with a concave quadrilateral or with five corners and more.
  polygonOutline(count, points, nullptr);
}

void HxSrVisGeometryDrawWCS::polygon(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data)
{
  if (!m_pWriter || !count || !points)
    return;
  if (count < 3)
    return polyline(count, points, kLineStrip, data);
  // Triangle and fan keep the corner order, so the per-vertex data still matches without
  // rearranging.
  if (count == 3 || (count == 4 && hxSrVisIsConvexQuad(points)))
    return triangle(count, points, count == 3 ? kTriangles : kTriangleFan, data);
  polygonOutline(count, points, &data);
}

void HxSrVisGeometryDrawWCS::polygonOutline(std::uint32_t count, const HxGePoint3d* points,
                                            const HxSrVisVertexData* data)
{
  // The shorter routes count their points in drawStep; this one bypasses it and has to do so
  // itself.
  pointsForExtents(count, points);
  const HxSrVisVertexData& d = data ? *data : kNoVertexData;
  Entry* entry = m_pWriter->getPackEntry(kPolygonFlags | d.packFlags(), nullptr, kWrFindOrCreateEntry);
  setAdditionalFlagsForVertexData(entry, d);
  // Taken from all corners, so a straight or inward corner at the start cannot spoil the
  // direction.
  const HxGeVector3d normal =
      newellNormal(count, [points](std::uint32_t i) -> const HxGePoint3d& { return points[i]; });
  HxSrVisTriangulator triangulator;
  // The triangulator is handed the entry, the writer and the vertex data, so no vertices are
  // appended here.
  triangulator.triangulate(entry, m_pWriter, points, normal, count, d, false);
  m_pWriter->fixAddressation(entry);
  m_pWriter->releasePackEntry(entry);
}

// Corners are visited in index order, so listing them backwards negates the normal.
HxGeVector3d hxSrVisIndexedNewellNormal(std::uint32_t count, const HxGePoint3d* points, const std::int32_t* indexes)
{
  return newellNormal(count, [&](std::uint32_t i) -> const HxGePoint3d& { return points[indexes[i]]; });
}
