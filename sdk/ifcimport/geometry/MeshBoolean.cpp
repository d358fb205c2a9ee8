#include "geometry/MeshBoolean.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace ifcimport {
namespace {

// Larger operands would take too long to split face by face.
constexpr std::size_t kMaxPolygons = 60000;
// Beyond this many side-by-point tests a seam is left as the split made it.
constexpr std::size_t kMaxSeamTests = 50000000;

struct Plane
{
  Vec3 normal;
  double w = 0.0;

  void flip()
  {
    normal = -normal;
    w = -w;
  }
};

struct Polygon
{
  std::vector<Vec3> vertices;
  Plane plane;
};

class BspNode;
using Polygons = std::vector<Polygon>;

class Splitter
{
public:
  explicit Splitter(double epsilon) : m_eps(epsilon) {}

  // Sorts the polygon into the four lists by the plane, splitting it when it spans; a polygon
  // that lies on one side is moved there whole.
  void split(const Plane& plane, Polygon&& polygon, Polygons& coplanarFront, Polygons& coplanarBack, Polygons& front,
             Polygons& back) const
  {
    enum
    {
      kCoplanar = 0,
      kFront = 1,
      kBack = 2,
      kSpanning = 3
    };
    int polygonType = 0;
    m_types.resize(polygon.vertices.size());
    std::vector<int>& types = m_types;
    for (std::size_t i = 0; i < polygon.vertices.size(); ++i) {
      const double t = dot(plane.normal, polygon.vertices[i]) - plane.w;
      types[i] = t < -m_eps ? kBack : t > m_eps ? kFront : kCoplanar;
      polygonType |= types[i];
    }
    switch (polygonType) {
    case kCoplanar:
      (dot(plane.normal, polygon.plane.normal) > 0 ? coplanarFront : coplanarBack).push_back(std::move(polygon));
      break;
    case kFront: front.push_back(std::move(polygon)); break;
    case kBack: back.push_back(std::move(polygon)); break;
    default: {
      Polygon f, b;
      f.plane = b.plane = polygon.plane;
      const std::size_t n = polygon.vertices.size();
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const int ti = types[i], tj = types[j];
        const Vec3 vi = polygon.vertices[i], vj = polygon.vertices[j];
        if (ti != kBack)
          f.vertices.push_back(vi);
        if (ti != kFront)
          b.vertices.push_back(vi);
        if ((ti | tj) == kSpanning) {
          const double t = (plane.w - dot(plane.normal, vi)) / dot(plane.normal, vj - vi);
          const Vec3 v = vi + (vj - vi) * t;
          f.vertices.push_back(v);
          b.vertices.push_back(v);
        }
      }
      if (f.vertices.size() >= 3)
        front.push_back(std::move(f));
      if (b.vertices.size() >= 3)
        back.push_back(std::move(b));
    }
    }
  }

  double epsilon() const { return m_eps; }

private:
  double m_eps;
  mutable std::vector<int> m_types; // of the vertices of the polygon being split
};

class BspNode
{
public:
  explicit BspNode(const Splitter& splitter) : m_splitter(splitter) {}

  void build(Polygons polygons)
  {
    if (polygons.empty())
      return;
    if (!m_hasPlane) {
      m_plane = polygons.front().plane;
      m_hasPlane = true;
    }
    Polygons front, back;
    for (Polygon& p : polygons)
      m_splitter.split(m_plane, std::move(p), m_polygons, m_polygons, front, back);
    // Let go of the sorted polygons before going down: each level keeping its own copy makes
    // memory grow with the square of the operand.
    Polygons().swap(polygons);
    if (!front.empty()) {
      if (!m_front)
        m_front = std::make_unique<BspNode>(m_splitter);
      m_front->build(std::move(front));
    }
    if (!back.empty()) {
      if (!m_back)
        m_back = std::make_unique<BspNode>(m_splitter);
      m_back->build(std::move(back));
    }
  }

  void invert()
  {
    for (Polygon& p : m_polygons) {
      std::reverse(p.vertices.begin(), p.vertices.end());
      p.plane.flip();
    }
    m_plane.flip();
    if (m_front)
      m_front->invert();
    if (m_back)
      m_back->invert();
    std::swap(m_front, m_back);
  }

  Polygons clipPolygons(Polygons polygons) const
  {
    if (!m_hasPlane)
      return polygons;
    Polygons front, back;
    for (Polygon& p : polygons)
      m_splitter.split(m_plane, std::move(p), front, back, front, back);
    Polygons().swap(polygons);
    if (m_front)
      front = m_front->clipPolygons(std::move(front));
    if (m_back)
      back = m_back->clipPolygons(std::move(back));
    else
      back.clear();
    front.insert(front.end(), back.begin(), back.end());
    return front;
  }

  void clipTo(const BspNode& other)
  {
    m_polygons = other.clipPolygons(std::move(m_polygons));
    if (m_front)
      m_front->clipTo(other);
    if (m_back)
      m_back->clipTo(other);
  }

  void collect(Polygons& out) const
  {
    out.insert(out.end(), m_polygons.begin(), m_polygons.end());
    if (m_front)
      m_front->collect(out);
    if (m_back)
      m_back->collect(out);
  }

private:
  const Splitter& m_splitter;
  Plane m_plane;
  bool m_hasPlane = false;
  Polygons m_polygons;
  std::unique_ptr<BspNode> m_front, m_back;
};

// Whether the polygon turns the same way at every corner about its normal.
bool isConvex(const std::vector<Vec3>& v, Vec3 normal)
{
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vec3 a = v[i], b = v[(i + 1) % v.size()], c = v[(i + 2) % v.size()];
    if (dot(cross(b - a, c - b), normal) <= 0.0)
      return false;
  }
  return true;
}

// The mesh's triangles as polygons to split. A triangle and the next one that together make
// a flat convex quad (as the kernel's walls are written) go in as one: fewer polygons, fewer
// pieces in the result.
Polygons polygonsOf(const Mesh& mesh)
{
  Polygons out;
  out.reserve(mesh.triangles.size());
  for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
    const auto& t = mesh.triangles[i];
    Polygon p;
    p.vertices = {mesh.points[t[0]], mesh.points[t[1]], mesh.points[t[2]]};
    const Vec3 n = cross(p.vertices[1] - p.vertices[0], p.vertices[2] - p.vertices[0]);
    if (length(n) == 0.0)
      continue; // a sliver has no plane to split by
    p.plane.normal = normalized(n);
    p.plane.w = dot(p.plane.normal, p.vertices[0]);
    if (i + 1 < mesh.triangles.size()) {
      const auto& u = mesh.triangles[i + 1];
      const Vec3 d = mesh.points[u[2]];
      const Vec3 un = normalized(cross(mesh.points[u[1]] - mesh.points[u[0]], d - mesh.points[u[0]]));
      std::vector<Vec3> quad = {p.vertices[0], p.vertices[1], p.vertices[2], d};
      // (a, b, c) then (a, c, d): the shared diagonal a-c.
      if (u[0] == t[0] && u[1] == t[2] && dot(un, p.plane.normal) > 1.0 - 1e-12 &&
          std::fabs(dot(p.plane.normal, d) - p.plane.w) < 1e-9 * (1.0 + std::fabs(p.plane.w)) &&
          isConvex(quad, p.plane.normal)) {
        p.vertices = std::move(quad);
        ++i;
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

Mesh meshOf(const Polygons& polygons)
{
  Mesh mesh;
  for (const Polygon& p : polygons) {
    const auto base = static_cast<std::uint32_t>(mesh.points.size());
    mesh.points.insert(mesh.points.end(), p.vertices.begin(), p.vertices.end());
    // Pieces of convex polygons cut by planes stay convex: a fan covers them.
    for (std::uint32_t i = 1; i + 1 < p.vertices.size(); ++i)
      mesh.triangles.push_back({base, base + i, base + i + 1});
  }
  return mesh;
}

// The mesh with points that coincide (within the tolerance) made one.
Mesh welded(const Mesh& mesh, double tolerance)
{
  Mesh out;
  std::map<std::array<long long, 3>, std::uint32_t> index;
  std::vector<std::uint32_t> to(mesh.points.size());
  for (std::size_t i = 0; i < mesh.points.size(); ++i) {
    const Vec3 p = mesh.points[i];
    const std::array<long long, 3> key{std::llround(p.x / tolerance), std::llround(p.y / tolerance),
                                       std::llround(p.z / tolerance)};
    const auto found = index.emplace(key, static_cast<std::uint32_t>(out.points.size()));
    if (found.second)
      out.points.push_back(p);
    to[i] = found.first->second;
  }
  for (const auto& t : mesh.triangles) {
    const std::array<std::uint32_t, 3> w{to[t[0]], to[t[1]], to[t[2]]};
    if (w[0] != w[1] && w[1] != w[2] && w[0] != w[2])
      out.triangles.push_back(w);
  }
  return out;
}

bool isNeedle(const Mesh& mesh, const std::array<std::uint32_t, 3>& t, double tolerance)
{
  const Vec3 a = mesh.points[t[0]], b = mesh.points[t[1]], c = mesh.points[t[2]];
  const double longest = std::max({length(b - a), length(c - b), length(a - c)});
  return length(cross(b - a, c - a)) <= tolerance * longest;
}

// Splits a triangle at the points that lie inside its sides (sorted along each side from
// its first corner), so that it meets its neighbours corner to corner.
void splitAtSidePoints(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::vector<std::uint32_t> ab,
                       std::vector<std::uint32_t> bc, std::vector<std::uint32_t> ca)
{
  for (int turn = 0; turn < 3; ++turn) {
    if (!ab.empty()) {
      const std::size_t middle = ab.size() / 2;
      const std::uint32_t p = ab[middle];
      std::vector<std::uint32_t> before(ab.begin(), ab.begin() + static_cast<std::ptrdiff_t>(middle));
      std::vector<std::uint32_t> after(ab.begin() + static_cast<std::ptrdiff_t>(middle) + 1, ab.end());
      splitAtSidePoints(mesh, a, p, c, std::move(before), {}, std::move(ca));
      splitAtSidePoints(mesh, p, b, c, std::move(after), std::move(bc), {});
      return;
    }
    // Turn the triangle so that the next side comes first.
    std::swap(ab, bc);
    std::swap(bc, ca);
    const std::uint32_t first = a;
    a = b;
    b = c;
    c = first;
  }
  mesh.triangles.push_back({a, b, c});
}

// A boolean's pieces are split where the planes of either operand met them, so neighbours
// along a seam may have corners the other lacks (T-junctions), which leave the shell open.
// Points that lie inside a side no triangle runs back along are put into that side.
void closeSeams(Mesh& mesh, double tolerance)
{
  mesh = welded(mesh, tolerance);
  std::vector<std::array<std::uint32_t, 3>> kept;
  for (const auto& t : mesh.triangles)
    if (!isNeedle(mesh, t, tolerance))
      kept.push_back(t);
  mesh.triangles = std::move(kept);
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> sides;
  for (const auto& t : mesh.triangles)
    for (int k = 0; k < 3; ++k)
      ++sides[{t[k], t[(k + 1) % 3]}];
  std::vector<std::pair<std::uint32_t, std::uint32_t>> open;
  std::vector<std::uint32_t> seamPoints;
  for (const auto& [side, count] : sides)
    if (!sides.count({side.second, side.first})) {
      open.push_back(side);
      seamPoints.push_back(side.first);
      seamPoints.push_back(side.second);
    }
  std::sort(seamPoints.begin(), seamPoints.end());
  seamPoints.erase(std::unique(seamPoints.begin(), seamPoints.end()), seamPoints.end());
  if (open.empty() || open.size() * seamPoints.size() > kMaxSeamTests)
    return;
  // The points inside each open side, by their distance from its start.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::pair<double, std::uint32_t>>> inside;
  for (const auto& side : open) {
    const Vec3 a = mesh.points[side.first], b = mesh.points[side.second];
    const Vec3 d = b - a;
    const double l2 = dot(d, d);
    for (const std::uint32_t i : seamPoints) {
      if (i == side.first || i == side.second)
        continue;
      const Vec3 p = mesh.points[i];
      const double t = dot(p - a, d) / l2;
      if (t * std::sqrt(l2) <= tolerance || (1.0 - t) * std::sqrt(l2) <= tolerance)
        continue;
      if (length(p - (a + d * t)) <= tolerance)
        inside[side].push_back({t, i});
    }
  }
  if (inside.empty())
    return;
  auto pointsOf = [&](std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint32_t> out;
    const auto found = inside.find({from, to});
    if (found != inside.end()) {
      std::vector<std::pair<double, std::uint32_t>> along = found->second;
      std::sort(along.begin(), along.end());
      for (const auto& p : along)
        out.push_back(p.second);
    }
    return out;
  };
  const std::vector<std::array<std::uint32_t, 3>> triangles = std::move(mesh.triangles);
  mesh.triangles.clear();
  for (const auto& t : triangles)
    splitAtSidePoints(mesh, t[0], t[1], t[2], pointsOf(t[0], t[1]), pointsOf(t[1], t[2]), pointsOf(t[2], t[0]));
}

void keepWithin(Mesh& mesh, const Box3& box, double tolerance)
{
  auto outside = [&](Vec3 p) {
    return p.x < box.min.x - tolerance || p.y < box.min.y - tolerance || p.z < box.min.z - tolerance ||
           p.x > box.max.x + tolerance || p.y > box.max.y + tolerance || p.z > box.max.z + tolerance;
  };
  mesh.triangles.erase(std::remove_if(mesh.triangles.begin(), mesh.triangles.end(),
                                      [&](const std::array<std::uint32_t, 3>& t) {
                                        return outside(mesh.points[t[0]]) || outside(mesh.points[t[1]]) ||
                                               outside(mesh.points[t[2]]);
                                      }),
                       mesh.triangles.end());
}

} // namespace

Mesh booleanOf(const Mesh& a, const Mesh& b, BooleanOp op)
{
  const Box3 boxA = a.bounds(), boxB = b.bounds();
  Box3 both = boxA;
  both.add(boxB);
  const double scale = std::max({both.size().x, both.size().y, both.size().z, 1e-9});
  if (!boxA.overlaps(boxB, scale * 1e-9)) {
    if (op == BooleanOp::Intersection)
      return Mesh{};
    if (op == BooleanOp::Difference)
      return a;
    Mesh out = a;
    out.append(b);
    return out;
  }
  if (a.triangles.size() + b.triangles.size() > kMaxPolygons)
    throw BooleanError("the operands are too large for a mesh boolean");
  const Splitter splitter(scale * 1e-9 + 1e-12);
  BspNode nodeA(splitter), nodeB(splitter);
  nodeA.build(polygonsOf(a));
  nodeB.build(polygonsOf(b));
  Polygons polygons;
  switch (op) {
  case BooleanOp::Union:
    nodeA.clipTo(nodeB);
    nodeB.clipTo(nodeA);
    nodeB.invert();
    nodeB.clipTo(nodeA);
    nodeB.invert();
    nodeB.collect(polygons);
    nodeA.build(polygons);
    break;
  case BooleanOp::Difference:
    nodeA.invert();
    nodeA.clipTo(nodeB);
    nodeB.clipTo(nodeA);
    nodeB.invert();
    nodeB.clipTo(nodeA);
    nodeB.invert();
    nodeB.collect(polygons);
    nodeA.build(polygons);
    nodeA.invert();
    break;
  case BooleanOp::Intersection:
    nodeA.invert();
    nodeB.clipTo(nodeA);
    nodeB.invert();
    nodeA.clipTo(nodeB);
    nodeB.clipTo(nodeA);
    nodeB.collect(polygons);
    nodeA.build(polygons);
    nodeA.invert();
    break;
  }
  Polygons result;
  nodeA.collect(result);
  Mesh mesh = meshOf(result);
  closeSeams(mesh, splitter.epsilon() * 10);
  // What is left of the first operand lies within its box: a piece of a large cutter (a
  // half-space's box) that the splits let through does not.
  if (op != BooleanOp::Union)
    keepWithin(mesh, boxA, splitter.epsilon() * 10);
  mesh.dropUnusedPoints();
  return mesh;
}

} // namespace ifcimport
