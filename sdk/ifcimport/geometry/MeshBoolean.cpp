#include "geometry/MeshBoolean.h"

#include <algorithm>
#include <memory>

namespace ifcimport {
namespace {

// Larger operands would take too long to split face by face.
constexpr std::size_t kMaxPolygons = 60000;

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

  // Sorts the polygon into the four lists by the plane, splitting it when it spans.
  void split(const Plane& plane, const Polygon& polygon, Polygons& coplanarFront, Polygons& coplanarBack,
             Polygons& front, Polygons& back) const
  {
    enum { kCoplanar = 0, kFront = 1, kBack = 2, kSpanning = 3 };
    int polygonType = 0;
    std::vector<int> types(polygon.vertices.size());
    for (std::size_t i = 0; i < polygon.vertices.size(); ++i)
    {
      const double t = dot(plane.normal, polygon.vertices[i]) - plane.w;
      types[i] = t < -m_eps ? kBack : t > m_eps ? kFront : kCoplanar;
      polygonType |= types[i];
    }
    switch (polygonType)
    {
    case kCoplanar:
      (dot(plane.normal, polygon.plane.normal) > 0 ? coplanarFront : coplanarBack).push_back(polygon);
      break;
    case kFront: front.push_back(polygon); break;
    case kBack: back.push_back(polygon); break;
    default:
    {
      Polygon f, b;
      f.plane = b.plane = polygon.plane;
      const std::size_t n = polygon.vertices.size();
      for (std::size_t i = 0; i < n; ++i)
      {
        const std::size_t j = (i + 1) % n;
        const int ti = types[i], tj = types[j];
        const Vec3 vi = polygon.vertices[i], vj = polygon.vertices[j];
        if (ti != kBack)
          f.vertices.push_back(vi);
        if (ti != kFront)
          b.vertices.push_back(vi);
        if ((ti | tj) == kSpanning)
        {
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
};

class BspNode
{
public:
  explicit BspNode(const Splitter& splitter) : m_splitter(splitter) {}

  void build(Polygons polygons)
  {
    if (polygons.empty())
      return;
    if (!m_hasPlane)
    {
      m_plane = polygons.front().plane;
      m_hasPlane = true;
    }
    Polygons front, back;
    for (const Polygon& p : polygons)
      m_splitter.split(m_plane, p, m_polygons, m_polygons, front, back);
    if (!front.empty())
    {
      if (!m_front)
        m_front = std::make_unique<BspNode>(m_splitter);
      m_front->build(std::move(front));
    }
    if (!back.empty())
    {
      if (!m_back)
        m_back = std::make_unique<BspNode>(m_splitter);
      m_back->build(std::move(back));
    }
  }

  void invert()
  {
    for (Polygon& p : m_polygons)
    {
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

  Polygons clipPolygons(const Polygons& polygons) const
  {
    if (!m_hasPlane)
      return polygons;
    Polygons front, back;
    for (const Polygon& p : polygons)
      m_splitter.split(m_plane, p, front, back, front, back);
    front = m_front ? m_front->clipPolygons(front) : front;
    if (m_back)
      back = m_back->clipPolygons(back);
    else
      back.clear();
    front.insert(front.end(), back.begin(), back.end());
    return front;
  }

  void clipTo(const BspNode& other)
  {
    m_polygons = other.clipPolygons(m_polygons);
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
  for (std::size_t i = 0; i < v.size(); ++i)
  {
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
  for (std::size_t i = 0; i < mesh.triangles.size(); ++i)
  {
    const auto& t = mesh.triangles[i];
    Polygon p;
    p.vertices = {mesh.points[t[0]], mesh.points[t[1]], mesh.points[t[2]]};
    const Vec3 n = cross(p.vertices[1] - p.vertices[0], p.vertices[2] - p.vertices[0]);
    if (length(n) == 0.0)
      continue; // a sliver has no plane to split by
    p.plane.normal = normalized(n);
    p.plane.w = dot(p.plane.normal, p.vertices[0]);
    if (i + 1 < mesh.triangles.size())
    {
      const auto& u = mesh.triangles[i + 1];
      const Vec3 d = mesh.points[u[2]];
      const Vec3 un = normalized(cross(mesh.points[u[1]] - mesh.points[u[0]], d - mesh.points[u[0]]));
      std::vector<Vec3> quad = {p.vertices[0], p.vertices[1], p.vertices[2], d};
      // (a, b, c) then (a, c, d): the shared diagonal a-c.
      if (u[0] == t[0] && u[1] == t[2] && dot(un, p.plane.normal) > 1.0 - 1e-12 &&
          std::fabs(dot(p.plane.normal, d) - p.plane.w) < 1e-9 * (1.0 + std::fabs(p.plane.w)) && isConvex(quad, p.plane.normal))
      {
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
  for (const Polygon& p : polygons)
  {
    const auto base = static_cast<std::uint32_t>(mesh.points.size());
    mesh.points.insert(mesh.points.end(), p.vertices.begin(), p.vertices.end());
    // Pieces of convex polygons cut by planes stay convex: a fan covers them.
    for (std::uint32_t i = 1; i + 1 < p.vertices.size(); ++i)
      mesh.triangles.push_back({base, base + i, base + i + 1});
  }
  return mesh;
}

} // namespace

Mesh booleanOf(const Mesh& a, const Mesh& b, BooleanOp op)
{
  const Box3 boxA = a.bounds(), boxB = b.bounds();
  Box3 both = boxA;
  both.add(boxB);
  const double scale = std::max({both.size().x, both.size().y, both.size().z, 1e-9});
  if (!boxA.overlaps(boxB, scale * 1e-9))
  {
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
  switch (op)
  {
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
  return meshOf(result);
}

} // namespace ifcimport
