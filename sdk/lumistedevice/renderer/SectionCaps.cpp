#include "renderer/SectionCaps.h"

#include "ge/HxGeExtents3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace lumistedevice {
namespace {

// Cuts of more corners are left uncapped rather than stall the drawing: bridging the holes and
// clipping the ears take time by the square of the corners.
constexpr std::size_t kMostCapCorners = 4096;

// How far a cap lies from its plane towards the cut-away side, as a share of the solid's size:
// far enough for the depth test to keep it in front of the rendition's own cap on the plane,
// near enough not to be seen apart from the cut.
constexpr double kLift = 2e-4;

using Point = std::array<float, 3>;

// Whether the plane passes through the box.
bool crosses(const HxGePlane& plane, const HxGeExtents3d& extents)
{
  const HxGePoint3d& lo = extents.minPoint();
  const HxGePoint3d& hi = extents.maxPoint();
  bool below = false, above = false;
  for (int corner = 0; corner < 8; ++corner) {
    const double d = plane.signedDistanceTo(
        HxGePoint3d((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z));
    below = below || d < 0;
    above = above || d > 0;
  }
  return below && above;
}

struct Planar
{
  double u, v;
  bool operator==(const Planar& o) const { return u == o.u && v == o.v; }
};
using Loop = std::vector<Planar>;

double cross(const Planar& o, const Planar& a, const Planar& b)
{
  return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u);
}

double area(const Loop& loop)
{
  double twice = 0;
  for (std::size_t i = 0; i < loop.size(); ++i)
    twice += cross({0, 0}, loop[i], loop[(i + 1) % loop.size()]);
  return twice / 2;
}

bool contains(const Loop& loop, const Planar& p)
{
  bool in = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const Planar& a = loop[i];
    const Planar& b = loop[j];
    if ((a.v > p.v) != (b.v > p.v) && p.u < (b.u - a.u) * (p.v - a.v) / (b.v - a.v) + a.u)
      in = !in;
  }
  return in;
}

// Whether the segments (a, b) and (c, d) cross at a point inside both.
bool properlyCross(const Planar& a, const Planar& b, const Planar& c, const Planar& d)
{
  const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool blocked(const Planar& from, const Planar& to, const Loop& loop)
{
  for (std::size_t i = 0; i < loop.size(); ++i)
    if (properlyCross(from, to, loop[i], loop[(i + 1) % loop.size()]))
      return true;
  return false;
}

// Joins a hole (turning clockwise) into the outline (counter-clockwise) through a cut from the
// hole's rightmost corner to the nearest corner of the outline it can see.
bool bridge(Loop& outline, const Loop& hole, const std::vector<Loop>& others)
{
  const std::size_t m = std::size_t(
      std::max_element(hole.begin(), hole.end(), [](const Planar& a, const Planar& b) { return a.u < b.u; }) -
      hole.begin());
  const Planar& from = hole[m];
  std::vector<std::size_t> order(outline.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  const auto distance = [&](std::size_t i) {
    return (outline[i].u - from.u) * (outline[i].u - from.u) + (outline[i].v - from.v) * (outline[i].v - from.v);
  };
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
  for (const std::size_t p : order) {
    const Planar& to = outline[p];
    if (blocked(from, to, outline) || blocked(from, to, hole) ||
        std::any_of(others.begin(), others.end(), [&](const Loop& other) { return blocked(from, to, other); }))
      continue;
    Loop joined(outline.begin(), outline.begin() + std::ptrdiff_t(p) + 1);
    for (std::size_t k = 0; k <= hole.size(); ++k)
      joined.push_back(hole[(m + k) % hole.size()]);
    joined.insert(joined.end(), outline.begin() + std::ptrdiff_t(p), outline.end());
    outline = std::move(joined);
    return true;
  }
  return false;
}

bool inTriangle(const Planar& p, const Planar& a, const Planar& b, const Planar& c)
{
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise outline whose bridges visit corners twice: a corner at
// the place of an ear's own corner does not stop the ear.
std::vector<Planar> earTriangles(const Loop& outline)
{
  std::vector<std::size_t> left(outline.size());
  for (std::size_t i = 0; i < left.size(); ++i)
    left[i] = i;
  std::vector<Planar> triangles;
  std::size_t i = 0, misses = 0;
  bool forced = false;
  while (left.size() >= 3 && misses <= left.size()) {
    const std::size_t count = left.size();
    const Planar& a = outline[left[(i + count - 1) % count]];
    const Planar& b = outline[left[i % count]];
    const Planar& c = outline[left[(i + 1) % count]];
    const double turn = cross(a, b, c);
    bool ear = turn > 0;
    for (std::size_t k = 0; ear && !forced && k < count; ++k) {
      const Planar& p = outline[left[k]];
      ear = p == a || p == b || p == c || !inTriangle(p, a, b, c);
    }
    // A corner in line with its neighbours bounds nothing: it goes without a triangle.
    if (ear || turn == 0) {
      if (ear)
        triangles.insert(triangles.end(), {a, b, c});
      left.erase(left.begin() + std::ptrdiff_t(i % count));
      i = left.empty() ? 0 : i % left.size();
      misses = 0;
      forced = false;
      continue;
    }
    i = (i + 1) % count;
    // A whole round without an ear (corners that touch): the next convex corner is taken.
    if (++misses > count && !forced) {
      forced = true;
      misses = 0;
    }
  }
  return triangles;
}

struct PlaneFrame
{
  HxGePoint3d origin;
  HxGeVector3d normal, u, v;

  explicit PlaneFrame(const HxGePlane& plane)
      : origin(plane.pointOnPlane()),
        normal(plane.normal().normal()),
        u(normal.perpVector().normal()),
        v(normal.crossProduct(u))
  {}
  Planar project(const Point& p) const
  {
    const HxGeVector3d d = HxGePoint3d(p[0], p[1], p[2]) - origin;
    return {d.dotProduct(u), d.dotProduct(v)};
  }
  HxGePoint3d place(const Planar& p, double lift) const { return origin + u * p.u + v * p.v + normal * lift; }
};

// The point where the edge from a to b crosses the plane, the same whichever way round the edge
// is given: the two triangles that share an edge meet there exactly.
Point crossing(const float* a, double da, const float* b, double db)
{
  if (std::lexicographical_compare(b, b + 3, a, a + 3)) {
    std::swap(a, b);
    std::swap(da, db);
  }
  const double t = da / (da - db);
  return {float(a[0] + t * (double(b[0]) - a[0])), float(a[1] + t * (double(b[1]) - a[1])),
          float(a[2] + t * (double(b[2]) - a[2]))};
}

// The closed outlines the plane cuts from the triangles, chained through their shared points;
// false when one of them does not close or they hold too many corners.
bool cutLoops(const DisplayBatch& batch, const PlaneFrame& frame, std::vector<std::vector<Point>>& loops)
{
  std::vector<std::array<Point, 2>> segments;
  for (std::size_t t = 0; t + 3 <= batch.vertexCount(); t += 3) {
    const float* corner[3] = {batch.positionAt(t), batch.positionAt(t + 1), batch.positionAt(t + 2)};
    double d[3];
    for (int k = 0; k < 3; ++k)
      d[k] = (HxGePoint3d(corner[k][0], corner[k][1], corner[k][2]) - frame.origin).dotProduct(frame.normal);
    std::vector<Point> ends;
    for (int k = 0; k < 3; ++k) {
      const int l = (k + 1) % 3;
      if ((d[k] >= 0) != (d[l] >= 0))
        ends.push_back(crossing(corner[k], d[k], corner[l], d[l]));
    }
    if (ends.size() == 2 && ends[0] != ends[1])
      segments.push_back({ends[0], ends[1]});
  }
  if (segments.size() > kMostCapCorners)
    return false;
  std::map<Point, std::vector<std::size_t>> at;
  for (std::size_t s = 0; s < segments.size(); ++s)
    for (const Point& end : segments[s])
      at[end].push_back(s);
  std::vector<bool> used(segments.size(), false);
  for (std::size_t first = 0; first < segments.size(); ++first) {
    if (used[first])
      continue;
    used[first] = true;
    std::vector<Point> loop{segments[first][0]};
    Point here = segments[first][1];
    while (here != loop.front()) {
      loop.push_back(here);
      const std::vector<std::size_t>& around = at[here];
      const auto next = std::find_if(around.begin(), around.end(), [&](std::size_t s) { return !used[s]; });
      if (next == around.end())
        return false;
      used[*next] = true;
      here = segments[*next][0] == here ? segments[*next][1] : segments[*next][0];
    }
    if (loop.size() >= 3)
      loops.push_back(std::move(loop));
  }
  return true;
}

// Clips a convex polygon to the side of the plane its normal points to.
std::vector<HxGePoint3d> keptPart(const std::vector<HxGePoint3d>& polygon, const HxGePlane& plane)
{
  const HxGePoint3d origin = plane.pointOnPlane();
  const HxGeVector3d normal = plane.normal();
  std::vector<HxGePoint3d> kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const HxGePoint3d& a = polygon[i];
    const HxGePoint3d& b = polygon[(i + 1) % polygon.size()];
    const double da = (a - origin).dotProduct(normal), db = (b - origin).dotProduct(normal);
    if (da >= 0)
      kept.push_back(a);
    if ((da >= 0) != (db >= 0))
      kept.push_back(a + (b - a) * (da / (da - db)));
  }
  return kept;
}

void addCapTriangles(const std::vector<Planar>& triangles, const PlaneFrame& frame, double lift,
                     const std::vector<HxGePlane>& others, DisplayBatch& cap)
{
  const HxGeVector3d facing = -frame.normal;
  for (std::size_t t = 0; t + 3 <= triangles.size(); t += 3) {
    // Wound to face away from the kept side, where the cut is seen from.
    std::vector<HxGePoint3d> polygon{frame.place(triangles[t], lift), frame.place(triangles[t + 2], lift),
                                     frame.place(triangles[t + 1], lift)};
    for (const HxGePlane& other : others)
      polygon = keptPart(polygon, other);
    for (std::size_t k = 1; k + 1 < polygon.size(); ++k)
      for (const HxGePoint3d& corner : {polygon[0], polygon[k], polygon[k + 1]}) {
        cap.addPosition(corner);
        cap.normals.insert(cap.normals.end(), {float(facing.x), float(facing.y), float(facing.z)});
      }
  }
}

void addOutline(const std::vector<Loop>& loops, const PlaneFrame& frame, double lift,
                const std::vector<HxGePlane>& others, DisplayBatch& outline)
{
  for (const Loop& loop : loops)
    for (std::size_t i = 0; i < loop.size(); ++i) {
      HxGePoint3d a = frame.place(loop[i], lift), b = frame.place(loop[(i + 1) % loop.size()], lift);
      bool seen = true;
      for (const HxGePlane& other : others) {
        const double da = (a - other.pointOnPlane()).dotProduct(other.normal());
        const double db = (b - other.pointOnPlane()).dotProduct(other.normal());
        if (da < 0 && db < 0)
          seen = false;
        else if (da < 0)
          a = a + (b - a) * (da / (da - db));
        else if (db < 0)
          b = a + (b - a) * (da / (da - db));
      }
      if (seen) {
        outline.addPosition(a);
        outline.addPosition(b);
      }
    }
}

// The outline of a cut drawn in a dark shade of the cap, as section drawings draw it: a white
// wall's cut keeps a clear edge.
std::uint32_t outlineColor(std::uint32_t color)
{
  std::uint32_t dark = 0;
  for (int shift : {0, 8, 16})
    dark |= ((color >> shift & 0xFF) / 4) << shift;
  return dark;
}

// The cap of one batch's cut by one plane: the outlines nested by how many others hold them,
// each outer one with the holes right inside it.
bool capOf(const DisplayBatch& batch, const PlaneFrame& frame, const std::vector<HxGePlane>& others, double offset,
           bool faces, SectionCaps& caps)
{
  std::vector<std::vector<Point>> cut;
  if (!cutLoops(batch, frame, cut))
    return false;
  if (cut.empty())
    return true;
  std::vector<Loop> loops;
  for (const std::vector<Point>& points : cut) {
    Loop loop;
    for (const Point& p : points)
      loop.push_back(frame.project(p));
    if (std::fabs(area(loop)) > 0)
      loops.push_back(std::move(loop));
  }
  std::vector<int> depth(loops.size(), 0);
  std::vector<int> parent(loops.size(), -1);
  for (std::size_t i = 0; i < loops.size(); ++i)
    for (std::size_t j = 0; j < loops.size(); ++j)
      if (i != j && contains(loops[j], loops[i].front()))
        ++depth[i];
  for (std::size_t i = 0; i < loops.size(); ++i)
    for (std::size_t j = 0; j < loops.size() && depth[i] % 2; ++j)
      if (i != j && depth[j] == depth[i] - 1 && contains(loops[j], loops[i].front()))
        parent[i] = int(j);
  DisplayBatch cap;
  cap.kind = DisplayBatch::kTriangles;
  cap.color = batch.color;
  cap.transparency = batch.transparency;
  for (std::size_t i = 0; faces && i < loops.size(); ++i) {
    if (depth[i] % 2)
      continue;
    Loop outline = loops[i];
    if (area(outline) < 0)
      std::reverse(outline.begin(), outline.end());
    std::vector<Loop> holes;
    for (std::size_t j = 0; j < loops.size(); ++j)
      if (parent[j] == int(i)) {
        holes.push_back(loops[j]);
        if (area(holes.back()) > 0)
          std::reverse(holes.back().begin(), holes.back().end());
      }
    std::sort(holes.begin(), holes.end(), [](const Loop& a, const Loop& b) {
      const auto right = [](const Loop& l) {
        return std::max_element(l.begin(), l.end(), [](const Planar& p, const Planar& q) { return p.u < q.u; })->u;
      };
      return right(a) > right(b);
    });
    for (std::size_t h = 0; h < holes.size(); ++h) {
      const std::vector<Loop> later(holes.begin() + std::ptrdiff_t(h) + 1, holes.end());
      if (!bridge(outline, holes[h], later))
        return false;
    }
    addCapTriangles(earTriangles(outline), frame, -offset, others, cap);
  }
  DisplayBatch lines;
  lines.kind = DisplayBatch::kLines;
  lines.color = outlineColor(batch.color);
  addOutline(loops, frame, -2 * offset, others, lines);
  if (cap.vertexCount())
    caps.batches.push_back(std::move(cap));
  if (lines.vertexCount())
    caps.batches.push_back(std::move(lines));
  return true;
}

} // namespace

SectionCaps sectionCaps(const std::vector<DisplayBatch>& batches, const std::vector<HxGePlane>& planes, bool faces)
{
  SectionCaps caps;
  HxGeExtents3d extents;
  for (const DisplayBatch& batch : batches)
    if (batch.kind == DisplayBatch::kTriangles)
      for (std::size_t i = 0; i + 3 <= batch.positions.size(); i += 3)
        extents.addPoint(HxGePoint3d(batch.positions[i], batch.positions[i + 1], batch.positions[i + 2]));
  if (!extents.isValidExtents())
    return caps;
  const double offset = std::max(extents.minPoint().distanceTo(extents.maxPoint()), 1e-9) * kLift;
  for (std::size_t p = 0; p < planes.size(); ++p) {
    if (!crosses(planes[p], extents))
      continue;
    const PlaneFrame frame(planes[p]);
    std::vector<HxGePlane> others(planes.begin(), planes.begin() + std::ptrdiff_t(p));
    others.insert(others.end(), planes.begin() + std::ptrdiff_t(p) + 1, planes.end());
    for (const DisplayBatch& batch : batches)
      if (batch.kind == DisplayBatch::kTriangles && !batch.texture && !capOf(batch, frame, others, offset, faces, caps))
        caps.openCuts = true;
  }
  return caps;
}

} // namespace lumistedevice
