// Turning stored surface geometry into triangles.
#include "lumiste/geom/TriangleSet.h"

namespace lumiste {
namespace {

// The face list is a run of counts, each followed by that many vertex indices: {4, 0, 1, 2, 3}
// gives the triangles 0-1-2 and 0-2-3.
void addShellFaces(const PointArray& points, const FaceArray& faces, std::vector<Triangle>& out)
{
  const std::size_t pointCount = points.size();
  std::size_t at = 0;
  while (at < faces.size()) {
    const std::int32_t count = faces[at++];
    const std::size_t n = std::size_t(count < 0 ? -count : count);
    // A list that ends inside a face stops the walk; the triangles already added stay.
    if (at + n > faces.size())
      break;
    bool inside = count >= 3;
    // One index out of range drops the whole face, not just the triangles using it. The walk still
    // steps over its n indices, so the next count is found.
    for (std::size_t k = 0; inside && k < n; ++k)
      inside = faces[at + k] >= 0 && std::size_t(faces[at + k]) < pointCount;
    for (std::size_t k = 2; inside && k < n; ++k)
      out.push_back({points[faces[at]], points[faces[at + k - 1]], points[faces[at + k]]});
    at += n;
  }
}

void addMeshCells(const GeometryRecord& g, std::vector<Triangle>& out)
{
  // The product is widened before it is compared, and a grid with fewer points than it claims
  // gives no triangles at all.
  if (g.shape->rows < 2 || g.shape->columns < 2 || std::size_t(g.shape->rows) * g.shape->columns > g.points.size())
    return;
  for (std::uint32_t r = 0; r + 1 < g.shape->rows; ++r)
    for (std::uint32_t c = 0; c + 1 < g.shape->columns; ++c) {
      // Points are stored row by row: with 4 columns, the cell at r = 1, c = 2 has the corners 6,
      // 7, 10 and 11. Both its triangles share the diagonal p00-p11 and wind the same way.
      const Vec3& p00 = g.points[r * g.shape->columns + c];
      const Vec3& p01 = g.points[r * g.shape->columns + c + 1];
      const Vec3& p10 = g.points[(r + 1) * g.shape->columns + c];
      const Vec3& p11 = g.points[(r + 1) * g.shape->columns + c + 1];
      out.push_back({p00, p01, p11});
      out.push_back({p00, p11, p10});
    }
}

} // namespace

// A Brep is read through the same points and faces as a shell.
std::vector<Triangle> trianglesOf(const GeometryRecord& geometry)
{
  std::vector<Triangle> out;
  switch (geometry.type) {
  case GeometryType::Shell:
  case GeometryType::Brep:
  case GeometryType::ProgressiveMesh: addShellFaces(geometry.points, geometry.faces, out); break;
  case GeometryType::Mesh: addMeshCells(geometry, out); break;
  default: break;
  }
  return out;
}

} // namespace lumiste
