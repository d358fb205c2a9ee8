#include "geometry/MeshBoolean.h"

#include "geometry/BoxGrid.h"
#include "geometry/MeshSeams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>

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

// The polygon of the first operand that a piece was split from, for pieces of the second.
constexpr std::uint32_t kNoOrigin = std::numeric_limits<std::uint32_t>::max();

struct Polygon
{
  std::vector<Vec3> vertices;
  Plane plane;
  std::uint32_t origin = kNoOrigin;
};

class BspNode;
using Polygons = std::vector<Polygon>;

// Where a polygon lying in a splitting plane goes: by whether it faces as the plane does.
struct CoplanarRoute
{
  bool sameToBack = false;
  bool oppositeToBack = true;
};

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
      f.origin = b.origin = polygon.origin;
      const std::size_t n = polygon.vertices.size();
      // A convex polygon's piece gains at most the two points where the plane crosses it.
      f.vertices.reserve(n + 2);
      b.vertices.reserve(n + 2);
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

// Every walk of the tree recurses once per level, and a convex operand of many faces makes
// a level of each: deeper trees would run out of stack, in a worker thread first.
constexpr std::size_t kMaxBspDepth = 2000;

class BspNode
{
public:
  explicit BspNode(const Splitter& splitter, std::size_t depth = 0) : m_splitter(splitter), m_depth(depth)
  {
    if (depth > kMaxBspDepth)
      throw BooleanError("the solids have too many faces in a row for a boolean: more than " +
                         std::to_string(kMaxBspDepth) + " planes deep");
  }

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
        m_front = std::make_unique<BspNode>(m_splitter, m_depth + 1);
      m_front->build(std::move(front));
    }
    if (!back.empty()) {
      if (!m_back)
        m_back = std::make_unique<BspNode>(m_splitter, m_depth + 1);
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
    front.insert(front.end(), std::make_move_iterator(back.begin()), std::make_move_iterator(back.end()));
    return front;
  }

  // Sorts the polygons into the pieces outside the solid and those inside it. A piece that
  // lies in a node's plane goes on by its facing, to the back side where `route` says so.
  void sort(Polygons polygons, CoplanarRoute route, Polygons& outside, Polygons& inside) const
  {
    if (!m_hasPlane) {
      outside.insert(outside.end(), std::make_move_iterator(polygons.begin()), std::make_move_iterator(polygons.end()));
      return;
    }
    Polygons front, back, same, opposite;
    for (Polygon& p : polygons)
      m_splitter.split(m_plane, std::move(p), same, opposite, front, back);
    Polygons().swap(polygons);
    Polygons& sameGoes = route.sameToBack ? back : front;
    sameGoes.insert(sameGoes.end(), std::make_move_iterator(same.begin()), std::make_move_iterator(same.end()));
    Polygons& oppositeGoes = route.oppositeToBack ? back : front;
    oppositeGoes.insert(oppositeGoes.end(), std::make_move_iterator(opposite.begin()),
                        std::make_move_iterator(opposite.end()));
    if (m_front)
      m_front->sort(std::move(front), route, outside, inside);
    else
      outside.insert(outside.end(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
    if (m_back)
      m_back->sort(std::move(back), route, outside, inside);
    else
      inside.insert(inside.end(), std::make_move_iterator(back.begin()), std::make_move_iterator(back.end()));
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
  std::size_t m_depth;
  Plane m_plane;
  bool m_hasPlane = false;
  Polygons m_polygons;
  std::unique_ptr<BspNode> m_front, m_back;
};

// Whether the polygon turns the same way at every corner about its normal.
template <std::size_t N>
bool isConvex(const std::array<Vec3, N>& v, Vec3 normal)
{
  for (std::size_t i = 0; i < N; ++i) {
    const Vec3 a = v[i], b = v[(i + 1) % N], c = v[(i + 2) % N];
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
    p.vertices.reserve(4); // room for the quad it may make with the next
    p.vertices.insert(p.vertices.end(), {mesh.points[t[0]], mesh.points[t[1]], mesh.points[t[2]]});
    const Vec3 n = cross(p.vertices[1] - p.vertices[0], p.vertices[2] - p.vertices[0]);
    if (length(n) == 0.0)
      continue; // a sliver has no plane to split by
    p.plane.normal = normalized(n);
    p.plane.w = dot(p.plane.normal, p.vertices[0]);
    if (i + 1 < mesh.triangles.size()) {
      const auto& u = mesh.triangles[i + 1];
      const Vec3 d = mesh.points[u[2]];
      const Vec3 un = normalized(cross(mesh.points[u[1]] - mesh.points[u[0]], d - mesh.points[u[0]]));
      const std::array<Vec3, 4> quad = {p.vertices[0], p.vertices[1], p.vertices[2], d};
      // (a, b, c) then (a, c, d): the shared diagonal a-c.
      if (u[0] == t[0] && u[1] == t[2] && dot(un, p.plane.normal) > 1.0 - 1e-12 &&
          std::fabs(dot(p.plane.normal, d) - p.plane.w) < 1e-9 * (1.0 + std::fabs(p.plane.w)) &&
          isConvex(quad, p.plane.normal)) {
        p.vertices.assign(quad.begin(), quad.end());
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
  std::size_t points = 0, triangles = 0;
  for (const Polygon& p : polygons) {
    points += p.vertices.size();
    triangles += p.vertices.size() >= 2 ? p.vertices.size() - 2 : 0;
  }
  mesh.points.reserve(points);
  mesh.triangles.reserve(triangles);
  for (const Polygon& p : polygons) {
    const auto base = static_cast<std::uint32_t>(mesh.points.size());
    mesh.points.insert(mesh.points.end(), p.vertices.begin(), p.vertices.end());
    // Pieces of convex polygons cut by planes stay convex: a fan covers them.
    for (std::uint32_t i = 1; i + 1 < p.vertices.size(); ++i)
      mesh.triangles.push_back({base, base + i, base + i + 1});
  }
  return mesh;
}

Box3 boxOf(const Polygon& polygon)
{
  Box3 box;
  for (const Vec3& v : polygon.vertices)
    box.add(v);
  return box;
}

Vec3 centroidOf(const Polygon& polygon)
{
  Vec3 sum;
  for (const Vec3& v : polygon.vertices)
    sum = sum + v;
  return sum * (1.0 / static_cast<double>(polygon.vertices.size()));
}

double distanceToSegment(Vec3 p, Vec3 a, Vec3 b)
{
  const Vec3 d = b - a;
  const double l2 = dot(d, d);
  const double t = l2 > 0.0 ? std::clamp(dot(p - a, d) / l2, 0.0, 1.0) : 0.0;
  return length(p - (a + d * t));
}

// The distance from the point to a convex polygon.
double distanceTo(const Polygon& polygon, Vec3 p)
{
  const Vec3 n = polygon.plane.normal;
  const double height = dot(n, p) - polygon.plane.w;
  const Vec3 q = p - n * height;
  const std::size_t count = polygon.vertices.size();
  bool above = true; // the foot of the point lies within every side
  for (std::size_t i = 0; i < count && above; ++i) {
    const Vec3 a = polygon.vertices[i], b = polygon.vertices[(i + 1) % count];
    above = dot(cross(b - a, q - a), n) >= 0.0;
  }
  if (above)
    return std::fabs(height);
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < count; ++i)
    nearest = std::min(nearest, distanceToSegment(p, polygon.vertices[i], polygon.vertices[(i + 1) % count]));
  return nearest;
}

// The point's coordinates across the axis, in the order that keeps the frame right-handed.
Vec2 acrossAxis(Vec3 p, int axis)
{
  return axis == 0 ? Vec2{p.y, p.z} : axis == 1 ? Vec2{p.z, p.x} : Vec2{p.x, p.y};
}

// Whether a ray from the point along the positive axis passes through the convex polygon.
// Where it meets a side or a corner exactly, as it does at the middle of a symmetric mesh,
// the side counts for one of the polygons that share it only (the fill rule of rasterisers:
// sides on the top and the left), so that crossings are neither lost nor counted twice.
bool rayCrosses(const Polygon& polygon, Vec3 from, int axis)
{
  const Vec3 n = polygon.plane.normal;
  const double along = axis == 0 ? n.x : axis == 1 ? n.y : n.z;
  if (along == 0.0 || !((polygon.plane.w - dot(n, from)) / along > 0.0))
    return false;
  const Vec2 q = acrossAxis(from, axis);
  const std::size_t count = polygon.vertices.size();
  for (std::size_t i = 0; i < count; ++i) {
    Vec2 a = acrossAxis(polygon.vertices[i], axis), b = acrossAxis(polygon.vertices[(i + 1) % count], axis);
    if (along < 0.0)
      std::swap(a, b); // the sides counter-clockwise as seen against the ray
    const double side = cross(b - a, q - a);
    const bool topOrLeft = (a.y == b.y && b.x < a.x) || b.y < a.y;
    if (side < 0.0 || (side == 0.0 && !topOrLeft))
      return false;
  }
  return true;
}

// One operand's polygons with a grid over their boxes: which of them come near a box or a
// point, and whether a point lies inside the solid they bound.
class IndexedOperand
{
public:
  explicit IndexedOperand(const Polygons& polygons) : m_polygons(polygons), m_grid(boxesOf(polygons))
  {
    for (const Polygon& p : polygons)
      m_bounds.add(boxOf(p));
  }

  // The operand's polygons whose boxes overlap the box within the tolerance.
  template <class Visit>
  void visitNear(const Box3& box, double tolerance, Visit&& visit) const
  {
    m_grid.visitOverlapping(box, tolerance, visit);
  }

  bool meets(const Box3& box, double tolerance) const
  {
    bool met = false;
    m_grid.visitOverlapping(box, tolerance, [&](std::uint32_t) { met = true; });
    return met;
  }

  bool comesWithin(double distance, Vec3 p) const
  {
    bool within = false;
    m_grid.visitOverlapping(Box3{p, p}, distance,
                            [&](std::uint32_t i) { within = within || distanceTo(m_polygons[i], p) <= distance; });
    return within;
  }

  // By the parity of crossings along each axis, the majority of three: a ray that grazes a
  // side on the way miscounts, three rays rarely all do.
  bool contains(Vec3 p) const
  {
    // Beyond the operand's box at once: a ray along a long operand (a chain of joined parts)
    // meets every cell it crosses, and judging the other's far side took their product.
    if (p.x < m_bounds.min.x || p.y < m_bounds.min.y || p.z < m_bounds.min.z || p.x > m_bounds.max.x ||
        p.y > m_bounds.max.y || p.z > m_bounds.max.z)
      return false;
    int votes = 0;
    for (int axis = 0; axis < 3; ++axis) {
      bool inside = false;
      m_grid.visitAlongAxis(p, axis, [&](std::uint32_t i) { inside ^= rayCrosses(m_polygons[i], p, axis); });
      votes += inside;
    }
    return votes >= 2;
  }

private:
  static std::vector<Box3> boxesOf(const Polygons& polygons)
  {
    std::vector<Box3> boxes;
    boxes.reserve(polygons.size());
    for (const Polygon& p : polygons)
      boxes.push_back(boxOf(p));
    return boxes;
  }

  const Polygons& m_polygons;
  BoxGrid m_grid;
  Box3 m_bounds;
};

// One sorting of an operand's pieces against the other's tree, and which side it keeps.
struct SortPass
{
  CoplanarRoute route;
  bool keepsInside = false;
};

// The passes that give the same pieces as the tree-against-tree boolean: the coplanar routes
// make faces the operands share come out once, or not at all where they face each other.
std::vector<SortPass> passesOf(BooleanOp op, bool first)
{
  const CoplanarRoute sameFront{false, true}, sameBack{true, false};
  switch (op) {
  case BooleanOp::Union:
    if (first)
      return {{sameFront, false}};
    return {{sameFront, false}, {sameBack, false}};
  case BooleanOp::Intersection:
  case BooleanOp::Difference:
    if (first)
      return {{sameBack, op == BooleanOp::Intersection}};
    return {{sameFront, true}, {sameBack, true}};
  }
  return {};
}

// Sorts the pieces by the tree, pass by pass: those each pass keeps stay in `kept`, the rest go
// to `dropped`.
void sortByPasses(const BspNode& tree, const std::vector<SortPass>& passes, Polygons& kept, Polygons& dropped)
{
  for (const SortPass& pass : passes) {
    Polygons outside, inside;
    tree.sort(std::move(kept), pass.route, outside, inside);
    kept = std::move(pass.keepsInside ? inside : outside);
    Polygons& left = pass.keepsInside ? outside : inside;
    dropped.insert(dropped.end(), std::make_move_iterator(left.begin()), std::make_move_iterator(left.end()));
  }
}

// What the boolean keeps of one operand, whose polygons near the other operand's surface
// are `near` and the rest `far`. The near ones are cut and sorted by the tree of the other's
// near polygons. That tree sees only part of the other's surface, so a piece that lies
// clearly off that surface is judged by the whole surface instead; a far polygon, which the
// surface does not come near, is judged whole. A piece that lies in the other's surface is
// sorted again by the tree of all the other's polygons, where `otherPolygons` are given: the
// faces that part leaves out may be the ones that tell in from out across the plane the piece
// lies in (a wall's face and two notches cut flush with it, the second's floor higher than
// the first's and far from the wall's faces: the first's side below the second's floor).
Polygons keptOf(Polygons near, const std::vector<const Polygon*>& far, const BspNode& otherTree,
                const IndexedOperand& other, const std::vector<SortPass>& passes, double margin,
                const Splitter& splitter, const Polygons* otherPolygons = nullptr)
{
  Polygons kept = std::move(near), dropped;
  sortByPasses(otherTree, passes, kept, dropped);
  // The pieces in the other's surface, kept by the part's tree and not.
  Polygons onSurface, onSurfaceDropped;
  if (otherPolygons)
    for (auto [list, to] : {std::pair{&kept, &onSurface}, std::pair{&dropped, &onSurfaceDropped}})
      list->erase(std::remove_if(list->begin(), list->end(),
                                 [&, to = to](Polygon& p) {
                                   if (!other.comesWithin(splitter.epsilon(), centroidOf(p)))
                                     return false;
                                   to->push_back(std::move(p));
                                   return true;
                                 }),
                  list->end());
  if (!onSurface.empty() || !onSurfaceDropped.empty()) {
    try {
      BspNode whole(splitter);
      whole.build(*otherPolygons);
      onSurface.insert(onSurface.end(), std::make_move_iterator(onSurfaceDropped.begin()),
                       std::make_move_iterator(onSurfaceDropped.end()));
      Polygons lost;
      sortByPasses(whole, passes, onSurface, lost);
      onSurfaceDropped.clear();
    } catch (const BooleanError&) {
      // Too deep a tree of the whole: the part's verdicts stand.
    }
    kept.insert(kept.end(), std::make_move_iterator(onSurface.begin()), std::make_move_iterator(onSurface.end()));
    dropped.insert(dropped.end(), std::make_move_iterator(onSurfaceDropped.begin()),
                   std::make_move_iterator(onSurfaceDropped.end()));
  }
  const bool keepsInside = passes.front().keepsInside;
  auto judged = [&](const Polygon& p, bool byTree) {
    const Vec3 c = centroidOf(p);
    return other.comesWithin(margin, c) ? byTree : other.contains(c) == keepsInside;
  };
  Polygons out;
  out.reserve(kept.size() + dropped.size() + far.size());
  for (Polygon& p : kept)
    if (judged(p, true))
      out.push_back(std::move(p));
  for (Polygon& p : dropped)
    if (judged(p, false))
      out.push_back(std::move(p));
  for (const Polygon* p : far)
    if (other.contains(centroidOf(*p)) == keepsInside)
      out.push_back(*p);
  return out;
}

// The boolean with each polygon tested only against the other operand's polygons whose boxes
// meet its own: near-linear where the operands' surfaces meet along a seam. Where `a` is the
// part of a larger solid near `b`, `wholeA` is that solid, which tells what lies inside it.
Polygons nearSurfaceBoolean(const Polygons& a, const Polygons& b, BooleanOp op, const Splitter& splitter,
                            const IndexedOperand* wholeA = nullptr)
{
  const double margin = splitter.epsilon() * 1000;
  const IndexedOperand indexA(a), indexB(b);
  // The far polygons are judged whole and copied only if kept.
  Polygons nearA, nearB;
  std::vector<const Polygon*> farA, farB;
  for (const Polygon& p : a)
    if (indexB.meets(boxOf(p), margin))
      nearA.push_back(p);
    else
      farA.push_back(&p);
  for (const Polygon& p : b)
    if (indexA.meets(boxOf(p), margin))
      nearB.push_back(p);
    else
      farB.push_back(&p);
  BspNode treeA(splitter), treeB(splitter);
  treeA.build(nearA);
  treeB.build(nearB);
  Polygons result = keptOf(std::move(nearA), farA, treeB, indexB, passesOf(op, true), margin, splitter, &b);
  Polygons fromB =
      keptOf(std::move(nearB), farB, treeA, wholeA ? *wholeA : indexA, passesOf(op, false), margin, splitter);
  if (op == BooleanOp::Difference)
    for (Polygon& p : fromB) {
      std::reverse(p.vertices.begin(), p.vertices.end());
      p.plane.flip();
    }
  result.insert(result.end(), std::make_move_iterator(fromB.begin()), std::make_move_iterator(fromB.end()));
  return result;
}

// The boolean by the operands' whole trees against each other.
Polygons treeBoolean(const Polygons& a, const Polygons& b, BooleanOp op, const Splitter& splitter)
{
  BspNode nodeA(splitter), nodeB(splitter);
  nodeA.build(a);
  nodeB.build(b);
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
  return result;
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

bool isFinite(const Mesh& mesh)
{
  return std::all_of(mesh.points.begin(), mesh.points.end(),
                     [](Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); });
}

// Points closer than the splits' epsilon of a boolean of this size lie on one another.
double epsilonFor(double scale)
{
  return scale * 1e-9 + 1e-12;
}

// The seams closed within the model's precision (points its file cannot tell apart are one),
// but never so coarsely as to close the operands' own small features, or only where points
// coincide for an exact finish.
double seamTolerance(double epsilon, double precision, BooleanFinish finish)
{
  return finish == BooleanFinish::Exact ? epsilon * 1e-3 : std::max(epsilon * 10, std::min(precision, epsilon * 1e5));
}

// The seams closed; the faces that bound nothing dropped; of a cut solid, only what lies
// within its box.
Mesh finished(const Polygons& polygons, BooleanOp op, const Box3& boxA, const Splitter& splitter, double precision,
              BooleanFinish finish)
{
  Mesh mesh = meshOf(polygons);
  closeSeams(mesh, seamTolerance(splitter.epsilon(), precision, finish));
  dropFacePairs(mesh);
  if (finish == BooleanFinish::Closed)
    fillFlatHoles(mesh, seamTolerance(splitter.epsilon(), precision, finish));
  // What is left of the first operand lies within its box: a piece of a large cutter (a
  // half-space's box) that the splits let through does not.
  if (op != BooleanOp::Union)
    keepWithin(mesh, boxA, splitter.epsilon() * 10);
  mesh.dropUnusedPoints();
  return mesh;
}

// The cutters whose boxes meet (within the tolerance) joined into one, so that the cutters
// left are apart from one another. Each answer lists the cutters it joined, in order.
std::vector<std::vector<std::size_t>> apartGroups(const std::vector<Box3>& boxes, double tolerance)
{
  std::vector<std::size_t> byLow(boxes.size()), parent(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i)
    byLow[i] = parent[i] = i;
  const auto root = [&](std::size_t i) {
    while (parent[i] != i)
      i = parent[i] = parent[parent[i]];
    return i;
  };
  // A sweep along x: only boxes whose x ranges overlap are compared.
  std::sort(byLow.begin(), byLow.end(), [&](std::size_t l, std::size_t r) { return boxes[l].min.x < boxes[r].min.x; });
  for (std::size_t k = 0; k < byLow.size(); ++k)
    for (std::size_t m = k + 1; m < byLow.size() && boxes[byLow[m]].min.x <= boxes[byLow[k]].max.x + tolerance; ++m)
      if (boxes[byLow[k]].overlaps(boxes[byLow[m]], tolerance)) {
        const std::size_t l = root(byLow[k]), r = root(byLow[m]);
        parent[std::max(l, r)] = std::min(l, r);
      }
  std::vector<std::vector<std::size_t>> groups;
  std::vector<std::size_t> groupOf(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::size_t r = root(i);
    if (r == i) {
      groupOf[i] = groups.size();
      groups.emplace_back();
    }
    groups[groupOf[r]].push_back(i);
  }
  return groups;
}

// The volume the polygons' surface encloses with the point: of two surfaces with the same
// rim, the difference is the volume between them whatever the point.
double volumeTo(const Polygons& polygons, Vec3 apex)
{
  double volume = 0.0;
  for (const Polygon& p : polygons)
    for (std::size_t i = 1; i + 1 < p.vertices.size(); ++i)
      volume += dot(p.vertices[0] - apex, cross(p.vertices[i] - apex, p.vertices[i + 1] - apex));
  return volume / 6.0;
}

double areaOf(const Mesh& mesh)
{
  double area = 0.0;
  for (const auto& t : mesh.triangles)
    area += length(cross(mesh.points[t[1]] - mesh.points[t[0]], mesh.points[t[2]] - mesh.points[t[0]])) / 2.0;
  return area;
}

double areaOf(const Polygons& polygons)
{
  double area = 0.0;
  for (const Polygon& p : polygons)
    for (std::size_t i = 1; i + 1 < p.vertices.size(); ++i)
      area += length(cross(p.vertices[i] - p.vertices[0], p.vertices[i + 1] - p.vertices[0])) / 2.0;
  return area;
}

// Whether a cut took away no more than a film, thinner than the margin over the cutter's
// surface or than `film` over the faces the cut leaves: an opening that lies in a hole the
// host already has, written as the same faces or as another tessellation of the same curve
// (a round hole's polygon and the opening's, a chord's depth apart). Its splits along the
// hole's faces would only leave slivers and open seams.
bool removesNothing(double volumeBefore, double volumeAfter, const Mesh& cutter, double margin, double revealed,
                    double film)
{
  const double removed = std::fabs(volumeBefore - volumeAfter);
  return removed <= margin * areaOf(cutter) || removed <= film * revealed;
}

} // namespace

Mesh subtractAll(const Mesh& host, const std::vector<Mesh>& cutters, std::vector<CutFailure>& failures,
                 double precision, BooleanFinish finish, double film)
{
  if (!isFinite(host))
    return host;
  const Box3 hostBox = host.bounds();
  Box3 all = hostBox;
  std::vector<Box3> boxes;
  std::vector<std::size_t> kept; // the cutters with finite boxes, by their place in the list
  for (std::size_t k = 0; k < cutters.size(); ++k) {
    const Box3 box = cutters[k].bounds();
    if (!isFinite(cutters[k])) {
      failures.push_back({k, "the opening has a coordinate that is not a finite number"});
      continue;
    }
    boxes.push_back(box);
    kept.push_back(k);
    if (hostBox.overlaps(box, 0.0))
      all.add(box);
  }
  const double scale = std::max({all.size().x, all.size().y, all.size().z, 1e-9});
  const Splitter splitter(epsilonFor(scale));
  const double margin = splitter.epsilon() * 1000;

  const Polygons original = polygonsOf(host);
  Polygons pieces = original;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    pieces[i].origin = static_cast<std::uint32_t>(i);
  const IndexedOperand whole(original);
  // The pieces each polygon of the host is cut into so far; a piece cut again is let go.
  std::vector<std::vector<std::uint32_t>> piecesOf(original.size());
  for (std::uint32_t i = 0; i < original.size(); ++i)
    piecesOf[i] = {i};
  std::vector<char> alive(pieces.size(), 1);
  Polygons reveals; // the cutters' faces left inside the host

  for (std::vector<std::size_t> group : apartGroups(boxes, 4 * margin)) {
    Box3 box;
    for (std::size_t& k : group) {
      box.add(boxes[k]);
      k = kept[k];
    }
    if (!hostBox.overlaps(box, scale * 1e-9))
      continue;
    try {
      Mesh cutter = cutters[group.front()];
      for (std::size_t k = 1; k < group.size(); ++k)
        cutter = booleanOf(cutter, cutters[group[k]], BooleanOp::Union);
      std::vector<std::uint32_t> near;
      whole.visitNear(box, margin, [&](std::uint32_t i) {
        std::vector<std::uint32_t>& list = piecesOf[i];
        for (std::size_t k = 0; k < list.size();) {
          if (!alive[list[k]]) {
            list[k] = list.back();
            list.pop_back();
            continue;
          }
          if (boxOf(pieces[list[k]]).overlaps(box, margin))
            near.push_back(list[k]);
          ++k;
        }
      });
      if (near.size() + cutter.triangles.size() > kMaxPolygons)
        throw BooleanError("the operands are too large for a mesh boolean");
      Polygons local;
      local.reserve(near.size());
      for (const std::uint32_t p : near)
        local.push_back(pieces[p]);
      Polygons cut = nearSurfaceBoolean(local, polygonsOf(cutter), BooleanOp::Difference, splitter, &whole);
      const Vec3 centre = (box.min + box.max) * 0.5;
      Polygons revealed;
      for (const Polygon& p : cut)
        if (p.origin == kNoOrigin)
          revealed.push_back(p);
      if (removesNothing(volumeTo(local, centre), volumeTo(cut, centre), cutter, margin, areaOf(revealed), film))
        continue;
      for (const std::uint32_t p : near)
        alive[p] = 0;
      for (Polygon& p : cut) {
        if (p.origin == kNoOrigin) {
          reveals.push_back(std::move(p));
          continue;
        }
        piecesOf[p.origin].push_back(static_cast<std::uint32_t>(pieces.size()));
        pieces.push_back(std::move(p));
        alive.push_back(1);
      }
    } catch (const BooleanError& e) {
      failures.push_back({group.front(), e.what()});
    }
  }
  Polygons result = std::move(reveals);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (alive[i])
      result.push_back(std::move(pieces[i]));
  return finished(result, BooleanOp::Difference, hostBox, splitter, precision, finish);
}

Mesh booleanOf(const Mesh& a, const Mesh& b, BooleanOp op, BooleanScope scope, double precision, BooleanFinish finish)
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
  const Splitter splitter(epsilonFor(scale));
  const Polygons polygonsA = polygonsOf(a), polygonsB = polygonsOf(b);
  const Polygons result = scope == BooleanScope::NearSurface ? nearSurfaceBoolean(polygonsA, polygonsB, op, splitter)
                                                             : treeBoolean(polygonsA, polygonsB, op, splitter);
  return finished(result, op, boxA, splitter, precision, finish);
}

void finishClosed(Mesh& mesh, double precision)
{
  const Vec3 size = mesh.bounds().size();
  const double tolerance =
      seamTolerance(epsilonFor(std::max({size.x, size.y, size.z, 1e-9})), precision, BooleanFinish::Closed);
  closeSeams(mesh, tolerance);
  dropFacePairs(mesh);
  fillFlatHoles(mesh, tolerance);
  mesh.dropUnusedPoints();
}

} // namespace ifcimport
