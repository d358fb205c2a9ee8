/*
 * Reduces each cutter to a signature of its face count, edge count and sorted grid corners, and
 * keeps the first cutter of each signature in the order given.
 */
#include "geometry/SolidCutters.h"

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>

namespace ifcimport {

namespace {

using Corners = std::vector<std::array<long long, 3>>;

// The points on a grid a billionth of the cutter's size, sorted: the same for two cutters
// whose corners coincide, in whatever order their faces list them.
Corners cornersOf(const std::vector<Vec3>& points, const Box3& bounds)
{
  const Vec3 size = bounds.size();
  // The 1.0 keeps the step above zero for a box of no size. With a longest side of 3 the step is
  // 4e-9, and a coordinate of 1.0 becomes 250000000.
  const double grid = 1e-9 * (1.0 + std::max({size.x, size.y, size.z}));
  Corners corners;
  corners.reserve(points.size());
  for (const Vec3& p : points)
    corners.push_back({std::llround(p.x / grid), std::llround(p.y / grid), std::llround(p.z / grid)});
  std::sort(corners.begin(), corners.end());
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  return corners;
}

struct Signature
{
  std::size_t faces = 0, edges = 0;
  Corners corners;

  bool operator<(const Signature& o) const
  {
    return std::tie(faces, edges, corners) < std::tie(o.faces, o.edges, o.corners);
  }
};

Signature signatureOf(const SolidCutter& cutter)
{
  Signature s;
  std::vector<Vec3> points;
  // Edges stay 0 for a mesh, so a box held as 12 triangles does not match the same box held as a
  // shape of 6 faces and 12 edges: both are kept.
  if (cutter.shape.IsNull()) {
    s.faces = cutter.mesh.triangles.size();
    points = cutter.mesh.points;
  } else {
    // The maps hold a shared vertex or edge once, where an explorer would meet it again from each
    // face. Their indices start at 1.
    TopTools_IndexedMapOfShape vertices, edges;
    TopExp::MapShapes(cutter.shape, TopAbs_VERTEX, vertices);
    TopExp::MapShapes(cutter.shape, TopAbs_EDGE, edges);
    s.faces = faceCount(cutter.shape);
    s.edges = static_cast<std::size_t>(edges.Extent());
    for (int i = 1; i <= vertices.Extent(); ++i) {
      const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)));
      points.push_back({p.X(), p.Y(), p.Z()});
    }
  }
  s.corners = cornersOf(points, cutter.bounds);
  return s;
}

} // namespace

std::size_t faceCount(const TopoDS_Shape& shape)
{
  std::size_t faces = 0;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    ++faces;
  return faces;
}

std::vector<SolidCutter> withoutRepeats(std::vector<SolidCutter> cutters)
{
  std::set<Signature> seen;
  std::vector<SolidCutter> kept;
  // The signature is taken before the cutter is moved from.
  for (SolidCutter& cutter : cutters)
    if (seen.insert(signatureOf(cutter)).second)
      kept.push_back(std::move(cutter));
  return kept;
}

} // namespace ifcimport
