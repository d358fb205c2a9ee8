// Snap points of stored geometry: vertices, edge middles, nearest points, centres and edges.
#include "lumiste/geom/SnapPoints.h"

#include "lumiste/geom/TriangleDistance.h"
#include "lumiste/geom/TriangleSet.h"

#include <algorithm>
#include <cmath>

namespace lumiste {
namespace {

// Works out the points a pick can snap to on one geometry record, holding no state between calls.
// Faces are walked first, and edges and face centres are derived from that walk; other types take
// theirs straight from their points. Helpers gather candidates without looking at the radius, and
// snapPointsOf then filters, orders and trims them. snapKindsOf runs the same edge and centre
// helpers, so those kinds are offered only when they yield something.
struct Edge
{
  Vec3 a, b;
};

// A type listed here gets its edges and centres through forEachFace alone, so that function must
// be able to read its faces.
bool hasFaces(const GeometryRecord& g)
{
  return g.type == GeometryType::Shell || g.type == GeometryType::ProgressiveMesh || g.type == GeometryType::Mesh;
}

// Calls `face` with the vertex indexes of each face that lies inside the point list.
template <class F> void forEachFace(const GeometryRecord& g, F&& face)
{
  if (g.type == GeometryType::Mesh)
  {
    // The product is taken in std::size_t so that large grids don't wrap in 32 bits. A grid with
    // more places than points gives no faces at all.
    if (g.shape->rows < 2 || g.shape->columns < 2 || std::size_t(g.shape->rows) * g.shape->columns > g.points.size())
      return;
    for (std::uint32_t r = 0; r + 1 < g.shape->rows; ++r)
      for (std::uint32_t c = 0; c + 1 < g.shape->columns; ++c)
      {
        // Points run row by row. With 4 columns, the cell at r = 1, c = 2 has i = 6 and corners 6,
        // 7, 11, 10, in order around the cell.
        const std::uint32_t i = r * g.shape->columns + c;
        face(std::vector<std::int32_t>{std::int32_t(i), std::int32_t(i + 1), std::int32_t(i + 1 + g.shape->columns),
                                       std::int32_t(i + g.shape->columns)});
      }
    return;
  }
  std::size_t at = 0;
  while (at < g.faces.size())
  {
    const std::int32_t count = g.faces[at++];
    const std::size_t n = std::size_t(count < 0 ? -count : count);
    // Once a count overruns the list there is no next face to find, so the walk ends; faces
    // already passed on stand.
    if (at + n > g.faces.size())
      return;
    std::vector<std::int32_t> indexes(g.faces.begin() + at, g.faces.begin() + at + n);
    at += n;
    const bool inside = std::all_of(indexes.begin(), indexes.end(), [&](std::int32_t k) {
      return k >= 0 && std::size_t(k) < g.points.size();
    });
    // A face with a bad index is skipped alone, since `at` has already moved past it. Two corners
    // are enough to give an edge.
    if (inside && n >= 2)
      face(indexes);
  }
}

// An edge shared by two faces is listed once for each; snapPointsOf later drops equal points that
// come of it.
std::vector<Edge> edgesOf(const GeometryRecord& g)
{
  std::vector<Edge> edges;
  if (hasFaces(g))
    forEachFace(g, [&](const std::vector<std::int32_t>& f) {
      for (std::size_t k = 0; k < f.size(); ++k)
        edges.push_back({g.points[f[k]], g.points[f[(k + 1) % f.size()]]});
    });
  else if (g.type == GeometryType::Polyline || g.type == GeometryType::Polygon)
  {
    for (std::size_t k = 1; k < g.points.size(); ++k)
      edges.push_back({g.points[k - 1], g.points[k]});
    // With two points the closing edge would only repeat the first one backwards.
    if (g.type == GeometryType::Polygon && g.points.size() > 2)
      edges.push_back({g.points.back(), g.points.front()});
  }
  return edges;
}

std::vector<Vec3> centresOf(const GeometryRecord& g)
{
  std::vector<Vec3> centres;
  if (hasFaces(g))
    forEachFace(g, [&](const std::vector<std::int32_t>& f) {
      Vec3 sum;
      for (std::int32_t k : f)
        sum = add(sum, g.points[k]);
      centres.push_back(scale(sum, 1.0 / double(f.size())));
    });
  else if ((g.type == GeometryType::Circle || g.type == GeometryType::Polygon) && !g.points.empty())
  {
    Vec3 sum;
    for (const Vec3& p : g.points)
      sum = add(sum, p);
    // A polygon's centre is the mean of its corners, not of its area: (0,0), (2,0), (4,0), (4,4),
    // (0,4) gives (2, 1.6).
    centres.push_back(g.type == GeometryType::Circle ? g.points.front() : scale(sum, 1.0 / double(g.points.size())));
  }
  return centres;
}

// A circle's one point is its centre, not a point on it; a grid's points are its frame.
bool hasVertices(const GeometryRecord& g)
{
  return g.type != GeometryType::Circle && g.type != GeometryType::Grid;
}

// The point of a circle nearest to the pick: the pick moved into the circle's plane, then
// out to the rim.
std::vector<Vec3> nearestOnCircle(const GeometryRecord& g, const Vec3& pick)
{
  if (g.points.empty() || g.normals.empty() || g.shape->radius <= 0.0)
    return {};
  const Vec3& centre = g.points.front();
  const Vec3& n = g.normals.front();
  const double nn = dot(n, n);
  Vec3 inPlane = sub(pick, centre);
  // Dividing by nn lets the normal have any length. With centre 0, normal (0,0,2), radius 10 and
  // pick (3,4,7), 14 / 4 = 3.5 normals are taken off, leaving (3,4,0), which is scaled by 10 / 5
  // to (6,8,0).
  if (nn > 0.0)
    inPlane = sub(inPlane, scale(n, dot(inPlane, n) / nn));
  const double len = std::sqrt(dot(inPlane, inPlane));
  // A pick on the axis is equally far from the whole rim, so no point is chosen and the division
  // below is avoided.
  if (len == 0.0)
    return {};
  return {add(centre, scale(inPlane, g.shape->radius / len))};
}

// The point of the geometry nearest to the pick: on its faces, else its edges, else its points.
std::vector<Vec3> nearestOf(const GeometryRecord& g, const Vec3& pick)
{
  if (g.type == GeometryType::Circle)
    return nearestOnCircle(g, pick);
  // One candidate per triangle or edge is returned; snapPointsOf picks the closest.
  std::vector<Vec3> candidates;
  for (const Triangle& t : trianglesOf(g))
    candidates.push_back(closestPointOnTriangle(pick, t));
  if (candidates.empty())
    for (const Edge& e : edgesOf(g))
      candidates.push_back(closestPointOnSegment(pick, e.a, e.b));
  if (candidates.empty())
    candidates = g.points.toVector();
  return candidates;
}

std::vector<Vec3> edgePointsOf(const GeometryRecord& g, const Vec3& pick)
{
  std::vector<Vec3> points;
  for (const Edge& e : edgesOf(g))
    points.push_back(closestPointOnSegment(pick, e.a, e.b));
  return points;
}

std::vector<Vec3> midpointsOf(const GeometryRecord& g)
{
  std::vector<Vec3> points;
  for (const Edge& e : edgesOf(g))
    points.push_back(scale(add(e.a, e.b), 0.5));
  return points;
}

} // namespace

std::vector<SnapKind> snapKindsOf(const GeometryRecord& g)
{
  if (g.points.empty())
    return {};
  std::vector<SnapKind> kinds;
  if (hasVertices(g))
    kinds.push_back(SnapKind::Vertex);
  const bool edges = !edgesOf(g).empty();
  if (edges)
    kinds.push_back(SnapKind::Midpoint);
  kinds.push_back(SnapKind::Nearest);
  if (!centresOf(g).empty())
    kinds.push_back(SnapKind::Centre);
  if (edges)
    kinds.push_back(SnapKind::Edge);
  return kinds;
}

std::vector<Vec3> snapPointsOf(const GeometryRecord& g, SnapKind kind, const Vec3& pick, double radius)
{
  std::vector<Vec3> all;
  switch (kind)
  {
  case SnapKind::Vertex: all = hasVertices(g) ? g.points.toVector() : std::vector<Vec3>{}; break;
  case SnapKind::Midpoint: all = midpointsOf(g); break;
  case SnapKind::Nearest: all = nearestOf(g, pick); break;
  case SnapKind::Centre: all = centresOf(g); break;
  case SnapKind::Edge: all = edgePointsOf(g, pick); break;
  }
  // Squared distances are compared, which saves the roots; a point exactly at the radius is kept.
  const double limit = radius * radius;
  std::vector<Vec3> near;
  for (const Vec3& p : all)
    if (distanceSquared(p, pick) <= limit &&
        std::none_of(near.begin(), near.end(), [&](const Vec3& q) { return q == p; }))
      near.push_back(p);
  std::sort(near.begin(), near.end(),
            [&](const Vec3& l, const Vec3& r) { return distanceSquared(l, pick) < distanceSquared(r, pick); });
  // These kinds mean a single point, so this must follow the sort; an empty result stays empty.
  if (kind == SnapKind::Nearest || kind == SnapKind::Edge)
    near.resize(std::min<std::size_t>(near.size(), 1));
  return near;
}

} // namespace lumiste
