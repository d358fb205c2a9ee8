// Ear cutting of polygons with holes: each hole is joined to its outer loop by a bridge to
// a vertex it sees, and the one loop that makes is cut ear by ear.
#include "geometry/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace dxfimport {

double signedArea(const Loop& loop)
{
  double area = 0.0;
  for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
    const Point2& a = loop[i];
    const Point2& b = loop[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2.0;
}

bool insideLoop(const Loop& loop, const Point2& p)
{
  bool inside = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const Point2& a = loop[i];
    const Point2& b = loop[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

namespace {

double cross(const Point2& o, const Point2& a, const Point2& b)
{
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool inTriangle(const Point2& p, const Point2& a, const Point2& b, const Point2& c)
{
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// A polygon as the indexes of its corners into all points.
using Ring = std::vector<int>;

// Joins the hole into the ring through a bridge from the hole's rightmost corner to a
// ring corner it sees.
void bridge(Ring& ring, const Ring& hole, const std::vector<Point2>& pts)
{
  std::size_t mi = 0;
  for (std::size_t i = 1; i < hole.size(); ++i)
    if (pts[std::size_t(hole[i])].x > pts[std::size_t(hole[mi])].x)
      mi = i;
  const Point2 m = pts[std::size_t(hole[mi])];
  // The nearest ring edge that a ray to +x from m meets, and the edge's end furthest right.
  double bestX = INFINITY;
  std::size_t candidate = ring.size();
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Point2& a = pts[std::size_t(ring[i])];
    const Point2& b = pts[std::size_t(ring[(i + 1) % ring.size()])];
    if ((a.y > m.y) == (b.y > m.y) && a.y != m.y && b.y != m.y)
      continue;
    if (a.y == b.y)
      continue;
    const double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x >= m.x && x < bestX) {
      bestX = x;
      candidate = a.x > b.x ? i : (i + 1) % ring.size();
    }
  }
  if (candidate == ring.size()) {
    // No edge to the right (a hole that is not inside): take the nearest corner.
    double best = INFINITY;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Point2& p = pts[std::size_t(ring[i])];
      const double d = std::hypot(p.x - m.x, p.y - m.y);
      if (d < best) {
        best = d;
        candidate = i;
      }
    }
  } else {
    // A reflex corner inside the triangle (m, hit, candidate) may hide the candidate: the one
    // at the smallest angle to the ray is seen.
    const Point2 hit{bestX, m.y};
    const Point2 p = pts[std::size_t(ring[candidate])];
    double bestAngle = INFINITY;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Point2& q = pts[std::size_t(ring[i])];
      const bool inside = p.y >= m.y ? inTriangle(q, m, hit, p) : inTriangle(q, m, p, hit);
      if (i == candidate || !inside)
        continue;
      const double angle = std::atan2(std::fabs(q.y - m.y), q.x - m.x);
      if (angle < bestAngle) {
        bestAngle = angle;
        candidate = i;
      }
    }
  }
  Ring joined(ring.begin(), ring.begin() + std::ptrdiff_t(candidate) + 1);
  for (std::size_t k = 0; k <= hole.size(); ++k)
    joined.push_back(hole[(mi + k) % hole.size()]);
  joined.insert(joined.end(), ring.begin() + std::ptrdiff_t(candidate), ring.end());
  ring = std::move(joined);
}

void cutEars(Ring ring, const std::vector<Point2>& pts, std::vector<std::array<int, 3>>& out)
{
  std::size_t guard = ring.size() * ring.size() + 16;
  std::size_t i = 0;
  while (ring.size() > 3 && guard-- > 0) {
    const std::size_t n = ring.size();
    const int ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
    const Point2 &a = pts[std::size_t(ia)], &b = pts[std::size_t(ib)], &c = pts[std::size_t(ic)];
    bool ear = cross(a, b, c) > 0;
    for (std::size_t k = 0; ear && k < n; ++k) {
      const int iq = ring[k];
      if (iq == ia || iq == ib || iq == ic)
        continue;
      const Point2& q = pts[std::size_t(iq)];
      // Corners that the bridges repeat count only where they lie apart.
      if ((q.x == a.x && q.y == a.y) || (q.x == b.x && q.y == b.y) || (q.x == c.x && q.y == c.y))
        continue;
      ear = !inTriangle(q, a, b, c);
    }
    if (ear) {
      out.push_back({ia, ib, ic});
      ring.erase(ring.begin() + std::ptrdiff_t(i % n));
      i = i % ring.size();
    } else {
      i = (i + 1) % n;
    }
    if (guard == 0)
      break;
  }
  if (ring.size() == 3 && cross(pts[std::size_t(ring[0])], pts[std::size_t(ring[1])], pts[std::size_t(ring[2])]) > 0)
    out.push_back({ring[0], ring[1], ring[2]});
}

} // namespace

std::vector<std::array<int, 3>> triangulateLoops(const std::vector<Loop>& loops)
{
  std::vector<Point2> pts;
  std::vector<Ring> rings;
  std::vector<double> areas;
  for (const Loop& loop : loops) {
    Ring ring;
    for (const Point2& p : loop) {
      ring.push_back(int(pts.size()));
      pts.push_back(p);
    }
    // A closing point that repeats the first is dropped.
    if (ring.size() > 1 && loop.front().x == loop.back().x && loop.front().y == loop.back().y)
      ring.pop_back();
    rings.push_back(ring);
    areas.push_back(ring.size() >= 3 ? signedArea(loop) : 0.0);
  }
  // Each loop's depth: how many other loops hold its first corner.
  const std::size_t count = rings.size();
  std::vector<int> depth(count, 0);
  std::vector<int> parent(count, -1);
  for (std::size_t i = 0; i < count; ++i) {
    if (rings[i].size() < 3 || areas[i] == 0.0)
      continue;
    for (std::size_t j = 0; j < count; ++j) {
      if (i == j || rings[j].size() < 3 || std::fabs(areas[j]) <= std::fabs(areas[i]))
        continue;
      if (insideLoop(loops[j], pts[std::size_t(rings[i][0])])) {
        ++depth[i];
        if (parent[i] < 0 || std::fabs(areas[j]) < std::fabs(areas[std::size_t(parent[i])]))
          parent[i] = int(j);
      }
    }
  }
  std::vector<std::array<int, 3>> triangles;
  for (std::size_t i = 0; i < count; ++i) {
    if (rings[i].size() < 3 || areas[i] == 0.0 || depth[i] % 2 != 0)
      continue;
    Ring outer = rings[i];
    if (areas[i] < 0)
      std::reverse(outer.begin(), outer.end());
    std::vector<std::size_t> holes;
    for (std::size_t j = 0; j < count; ++j)
      if (parent[j] == int(i) && depth[j] % 2 == 1)
        holes.push_back(j);
    // Holes furthest right are joined first, so that later bridges do not cross them.
    const auto rightmost = [&](std::size_t h) {
      double x = -INFINITY;
      for (int k : rings[h])
        x = std::max(x, pts[std::size_t(k)].x);
      return x;
    };
    std::sort(holes.begin(), holes.end(), [&](std::size_t a, std::size_t b) { return rightmost(a) > rightmost(b); });
    for (std::size_t h : holes) {
      Ring hole = rings[h];
      if (areas[h] > 0)
        std::reverse(hole.begin(), hole.end());
      bridge(outer, hole, pts);
    }
    cutEars(std::move(outer), pts, triangles);
  }
  return triangles;
}

} // namespace dxfimport
