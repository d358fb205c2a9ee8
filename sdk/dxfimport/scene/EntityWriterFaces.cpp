// Solids, 3D faces, polyface and polygon meshes, and hatches.
#include "scene/EntityWriter.h"

#include "geometry/HatchPattern.h"
#include "geometry/Ocs.h"
#include "geometry/Triangulator.h"
#include "scene/HatchBoundary.h"
#include "scene/PolylineVertices.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace dxfimport {
namespace {

// Turns DXF records of filled and faceted kinds into geometry appended to one entity. Solids, 3D
// faces, polyface meshes and filled hatches become shells: a point list plus a flat face list in
// which a corner count comes before that many indexes from 0. Polygon meshes go in as a grid, and
// hatch patterns or unfillable hatches as polylines. Each writer returns false when it has nothing
// to draw or meets a coordinate it tests and finds not finite, and those tests come before
// anything is appended.
bool finite(const HxGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// More pattern segments than this in one hatch draw the hatch solid instead: a pattern that
// fine shows as a fill on screen anyway, and its lines would cost far more.
constexpr std::size_t kMaxPatternSegments = 200000;

} // namespace

bool EntityWriter::solid(const DxfRecord& r, HxSkEntity& e)
{
  const HxGeMatrix3d ocs = ocsToWorld(extrusionOf(r));
  // The corners go first, second, fourth, third around the outline.
  const HxGePoint3d third = pointOf(r, 12);
  // A record without a fourth corner gets the third one in its place, which the equality test
  // below then reduces to a triangle.
  std::vector<HxGePoint3d> corners{pointOf(r, 10), pointOf(r, 11), pointOf(r, 13, third), third};
  for (HxGePoint3d& p : corners) {
    if (!finite(p))
      return false;
    p = ocs.transformPoint(p);
  }
  if (corners[2] == corners[3])
    corners.pop_back();
  // Four corners give 4, 0, 1, 2, 3; a triangle gives 3, 0, 1, 2.
  std::vector<std::int32_t> faces{std::int32_t(corners.size())};
  for (std::size_t i = 0; i < corners.size(); ++i)
    faces.push_back(std::int32_t(i));
  e.appendShell(corners, faces);
  return true;
}

bool EntityWriter::face3d(const DxfRecord& r, HxSkEntity& e)
{
  const HxGePoint3d third = pointOf(r, 12);
  // Unlike a solid's, these corners already run around the outline and are used as read, with no
  // extrusion transform.
  std::vector<HxGePoint3d> corners{pointOf(r, 10), pointOf(r, 11), third, pointOf(r, 13, third)};
  for (const HxGePoint3d& p : corners)
    if (!finite(p))
      return false;
  if (corners[3] == corners[2])
    corners.pop_back();
  std::vector<std::int32_t> faces{std::int32_t(corners.size())};
  for (std::size_t i = 0; i < corners.size(); ++i)
    faces.push_back(std::int32_t(i));
  e.appendShell(corners, faces);
  return true;
}

bool EntityWriter::polyfaceMesh(const DxfRecord& r, HxSkEntity& e)
{
  // Vertices with flags 128 and 64 are the mesh's points; those with 128 alone are its
  // faces, which name up to four points from 1 (negative where the edge is hidden).
  std::vector<HxGePoint3d> points;
  std::vector<std::int32_t> faces;
  // Faces wait here until every vertex has been read, so the range check below sees the full point
  // count wherever the faces stand among the children.
  std::vector<const DxfRecord*> faceRecords;
  for (const DxfRecord& v : r.children) {
    if (v.type != "VERTEX")
      continue;
    const long long flags = v.integer(70);
    if ((flags & 128) && (flags & 64))
      points.push_back(pointOf(v, 10));
    else if (flags & 128)
      faceRecords.push_back(&v);
  }
  for (const DxfRecord* f : faceRecords) {
    std::vector<std::int32_t> corners;
    for (int code = 71; code <= 74; ++code) {
      // The sign only marks a hidden edge, so -3 and 3 both name the third point, stored as index
      // 2. A 0 or absent code is an unused corner.
      const long long index = std::llabs(f->integer(code, 0));
      if (index == 0)
        continue;
      if (index > static_cast<long long>(points.size()))
        throw std::runtime_error("a polyface mesh face names point " + std::to_string(index) + " of " +
                                 std::to_string(points.size()));
      corners.push_back(std::int32_t(index - 1));
    }
    if (corners.size() < 3)
      continue;
    faces.push_back(std::int32_t(corners.size()));
    faces.insert(faces.end(), corners.begin(), corners.end());
  }
  // One bad point refuses the whole mesh, even if no face uses it.
  for (const HxGePoint3d& p : points)
    if (!finite(p))
      return false;
  if (faces.empty())
    return false;
  e.appendShell(points, faces);
  return true;
}

bool EntityWriter::polygonMesh(const DxfRecord& r, HxSkEntity& e)
{
  const std::optional<MeshGrid> grid = polygonMeshGrid(r);
  if (!grid)
    return false;
  std::vector<HxGePoint3d> points;
  points.reserve(grid->vertices.size());
  for (const DxfRecord* v : grid->vertices) {
    points.push_back(pointOf(*v, 10));
    if (!finite(points.back()))
      return false;
  }
  e.appendMesh(grid->rows, grid->columns, points);
  return true;
}

bool EntityWriter::hatch(const DxfRecord& r, HxSkEntity& e)
{
  const HatchBoundary boundary = readHatch(r, m_settings.facetResolution);
  if (boundary.loops.empty())
    return false;
  const HxGeMatrix3d ocs = ocsToWorld(extrusionOf(r));
  const auto world = [&](const Point2& p) { return ocs.transformPoint(HxGePoint3d(p.x, p.y, boundary.elevation)); };
  std::vector<Segment2> segments;
  // A false result with a pattern present means the segment limit was passed, and the hatch goes
  // on to the solid fill below.
  const bool patterned = !boundary.solid && !boundary.pattern.empty() &&
                         patternSegments(boundary.pattern, boundary.loops, kMaxPatternSegments, segments);
  if (patterned) {
    for (const Segment2& s : segments)
      e.appendPolyline({world(s.from), world(s.to)});
    return !segments.empty();
  }
  if (!boundary.solid && !boundary.pattern.empty())
    m_report.note(r.place + ": a hatch whose pattern takes more than " + std::to_string(kMaxPatternSegments) +
                  " dashes is drawn solid");
  // All loops' corners are joined in loop order, because the triangles index them as one list.
  std::vector<HxGePoint3d> vertices;
  for (const Loop& loop : boundary.loops)
    for (const Point2& p : loop)
      vertices.push_back(world(p));
  // The cost is tested first so that a boundary too costly to fill is never triangulated.
  const bool tooCostly = tooCostlyToFill(boundary.loops);
  const auto fill = tooCostly ? std::nullopt : triangulateLoops(boundary.loops);
  if (!fill) {
    for (const Loop& loop : boundary.loops) {
      std::vector<HxGePoint3d> outline;
      for (const Point2& p : loop)
        outline.push_back(world(p));
      outline.push_back(outline.front());
      e.appendPolyline(outline);
    }
    m_report.note(r.named() + ": a hatch of " + std::to_string(vertices.size()) +
                  " boundary corners is drawn as its boundaries: " + whyNotFilled(tooCostly));
    return true;
  }
  std::vector<std::int32_t> faces;
  for (const auto& t : fill->triangles)
    faces.insert(faces.end(), {3, t[0], t[1], t[2]});
  if (faces.empty())
    return false;
  // Must come before the shell is appended, since triangles may refer to corners the triangulation
  // added.
  addMadeCorners(*fill, vertices);
  e.appendShell(vertices, faces);
  return true;
}

} // namespace dxfimport
