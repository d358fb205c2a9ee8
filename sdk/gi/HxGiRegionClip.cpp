/*
 * Clips polylines and polygons against a region of closed loops. The work is done in the XY plane,
 * and z is either interpolated along the cut edge or taken from the polygon's plane. Polylines are
 * split where they cross a loop, and each piece is kept or dropped by testing its midpoint.
 * Polygons take one of two ways, chosen by the convexity found at construction: a cut against one
 * loop edge after another, or a sweep over horizontal slabs.
 */
#include "gi/HxGiRegionClip.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kEps = 1e-12;

struct Edge
{
  HxGePoint2d a;
  HxGePoint2d b;
  bool fromSubject;
};

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a.
double cross(const HxGePoint2d& o, const HxGePoint2d& a, const HxGePoint2d& b)
{
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Parameters along p0-p1 where it crosses segment a-b, strictly inside p0-p1.
void crossings(const HxGePoint2d& p0, const HxGePoint2d& p1, const HxGePoint2d& a, const HxGePoint2d& b,
               std::vector<double>& params)
{
  const double dx = p1.x - p0.x, dy = p1.y - p0.y;
  const double ex = b.x - a.x, ey = b.y - a.y;
  // Zero for parallel segments, which count as not crossing. For (0,0)-(4,0) against (1,-1)-(1,1)
  // it is 8, giving t = 0.25 and u = 0.5.
  const double denom = dx * ey - dy * ex;
  if (std::fabs(denom) < kEps)
    return;
  const double t = ((a.x - p0.x) * ey - (a.y - p0.y) * ex) / denom;
  const double u = ((a.x - p0.x) * dy - (a.y - p0.y) * dx) / denom;
  // The ends of a-b count, with a little slack, so that a line through a loop corner is not
  // missed.
  if (t > kEps && t < 1.0 - kEps && u >= -kEps && u <= 1.0 + kEps)
    params.push_back(t);
}

// The ends themselves at 0 and 1, so that uncut vertices keep their exact values.
HxGePoint3d lerp(const HxGePoint3d& a, const HxGePoint3d& b, double t)
{
  if (t == 0.0)
    return a;
  if (t == 1.0)
    return b;
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

HxGePoint2d flat(const HxGePoint3d& p)
{
  return {p.x, p.y};
}

// The z of the polygon's plane at (x, y); the first vertex's z for a plane seen edge-on.
class PlaneHeight
{
public:
  // Sums the normal over all edges (Newell's method), so collinear corners do no harm. The polygon
  // must not be empty. The normal is left unscaled because at() uses only ratios of its parts.
  explicit PlaneHeight(const std::vector<HxGePoint3d>& polygon) : m_origin(polygon.front())
  {
    for (size_t i = 0; i < polygon.size(); ++i) {
      const HxGePoint3d& p = polygon[i];
      const HxGePoint3d& q = polygon[(i + 1) % polygon.size()];
      m_nx += (p.y - q.y) * (p.z + q.z);
      m_ny += (p.z - q.z) * (p.x + q.x);
      m_nz += (p.x - q.x) * (p.y + q.y);
    }
  }
  double at(double x, double y) const
  {
    if (std::fabs(m_nz) < kEps)
      return m_origin.z;
    return m_origin.z - (m_nx * (x - m_origin.x) + m_ny * (y - m_origin.y)) / m_nz;
  }

private:
  HxGePoint3d m_origin;
  double m_nx = 0.0, m_ny = 0.0, m_nz = 0.0;
};

bool loopIsConvex(const std::vector<HxGePoint2d>& loop)
{
  if (loop.size() < 3)
    return false;
  int sign = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const double c = cross(loop[i], loop[(i + 1) % loop.size()], loop[(i + 2) % loop.size()]);
    // Straight corners have no turn and are skipped; a loop with nothing but straight corners ends
    // with sign 0 and is not convex.
    if (std::fabs(c) < kEps)
      continue;
    const int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign)
      return false;
    sign = s;
  }
  return sign != 0;
}
} // namespace

HxGiClipRegion::HxGiClipRegion(int numLoops, const int* loopSizes, const HxGePoint2d* points)
{
  int offset = 0;
  for (int i = 0; i < numLoops; ++i) {
    // A negative size counts as zero, and empty loops are not stored.
    const int size = std::max(0, loopSizes[i]);
    if (size > 0)
      m_loops.emplace_back(points + offset, points + offset + size);
    offset += size;
  }
  m_convex = m_loops.size() == 1 && loopIsConvex(m_loops.front());
}

bool HxGiClipRegion::contains(double x, double y) const
{
  bool inside = false;
  for (const std::vector<HxGePoint2d>& loop : m_loops) {
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
      const HxGePoint2d& a = loop[i];
      const HxGePoint2d& b = loop[j];
      // Counts the edges crossed to the right of the point. Comparing with > on one end and not
      // the other counts a shared vertex once and skips horizontal edges, so the division never
      // meets a zero height. All loops flip the same flag, which makes an inner loop a hole.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
  }
  return inside;
}

std::vector<std::vector<HxGePoint3d>> HxGiClipRegion::clipPolyline(const std::vector<HxGePoint3d>& polyline) const
{
  std::vector<std::vector<HxGePoint3d>> parts;
  std::vector<HxGePoint3d> current;
  auto flush = [&]() {
    if (current.size() >= 2)
      parts.push_back(current);
    current.clear();
  };
  for (size_t i = 0; i + 1 < polyline.size(); ++i) {
    const HxGePoint3d& p0 = polyline[i];
    const HxGePoint3d& p1 = polyline[i + 1];
    // Crossings at 0.25 and 0.75 cut the segment into three pieces, tested at 0.125, 0.5 and
    // 0.875.
    std::vector<double> params{0.0, 1.0};
    for (const std::vector<HxGePoint2d>& loop : m_loops)
      for (size_t k = 0; k < loop.size(); ++k)
        crossings(flat(p0), flat(p1), loop[k], loop[(k + 1) % loop.size()], params);
    std::sort(params.begin(), params.end());
    for (size_t k = 0; k + 1 < params.size(); ++k) {
      const double t0 = params[k], t1 = params[k + 1];
      const HxGePoint3d mid = lerp(p0, p1, 0.5 * (t0 + t1));
      if (!contains(mid.x, mid.y)) {
        // An outside piece ends the current part. Otherwise the part runs on over the next
        // segments, so a polyline wholly inside stays in one piece.
        flush();
        continue;
      }
      // Later pieces start where the last one ended, so only a new part needs its start point.
      if (current.empty())
        current.push_back(lerp(p0, p1, t0));
      current.push_back(lerp(p0, p1, t1));
    }
  }
  flush();
  return parts;
}

std::vector<std::vector<HxGePoint3d>> HxGiClipRegion::clipPolygon(const std::vector<HxGePoint3d>& polygon) const
{
  if (polygon.size() < 3 || m_loops.empty())
    return {};
  return m_convex ? clipByConvexLoop(polygon) : clipBySlabs(polygon);
}

// Clips against each edge of the loop in turn, keeping the side the loop turns towards.
std::vector<std::vector<HxGePoint3d>> HxGiClipRegion::clipByConvexLoop(const std::vector<HxGePoint3d>& polygon) const
{
  const std::vector<HxGePoint2d>& loop = m_loops.front();
  // Twice the signed area; its sign tells which way the loop runs, so that inside is positive for
  // either direction.
  double area = 0.0;
  for (size_t i = 0; i < loop.size(); ++i)
    area += cross(HxGePoint2d(), loop[i], loop[(i + 1) % loop.size()]);
  const double turn = area > 0 ? 1.0 : -1.0;
  std::vector<HxGePoint3d> result = polygon;
  for (size_t k = 0; k < loop.size() && !result.empty(); ++k) {
    const HxGePoint2d& a = loop[k];
    const HxGePoint2d& b = loop[(k + 1) % loop.size()];
    // A repeated loop point gives no line to cut against.
    if (a == b)
      continue;
    std::vector<HxGePoint3d> input;
    // The output of the last cut becomes the input of this one, and result starts empty.
    input.swap(result);
    for (size_t i = 0; i < input.size(); ++i) {
      const HxGePoint3d& p = input[i];
      const HxGePoint3d& q = input[(i + 1) % input.size()];
      const double sp = turn * cross(a, b, flat(p));
      const double sq = turn * cross(a, b, flat(q));
      if (sp >= 0)
        result.push_back(p);
      // The signs differ here, so sp - sq is not zero. Distances 3 and -1 put the cut at 0.75 of
      // the way from p to q.
      if ((sp >= 0) != (sq >= 0))
        result.push_back(lerp(p, q, sp / (sp - sq)));
    }
  }
  if (result.size() < 3)
    return {};
  return {result};
}

// Cuts the plane into horizontal slabs at every vertex and crossing, so that no edge
// crosses another inside a slab; in each slab the spans inside both the polygon and the
// region become trapezoids.
std::vector<std::vector<HxGePoint3d>> HxGiClipRegion::clipBySlabs(const std::vector<HxGePoint3d>& polygon) const
{
  std::vector<Edge> edges;
  for (size_t i = 0; i < polygon.size(); ++i)
    edges.push_back({flat(polygon[i]), flat(polygon[(i + 1) % polygon.size()]), true});
  for (const std::vector<HxGePoint2d>& loop : m_loops)
    for (size_t i = 0; i < loop.size(); ++i)
      edges.push_back({loop[i], loop[(i + 1) % loop.size()], false});

  std::vector<double> levels;
  // Taking only the start of each edge is enough, because its end is the start of the next edge in
  // the loop.
  for (const Edge& e : edges)
    levels.push_back(e.a.y);
  // Compares every pair, including edges of the same outline, so the cost grows with the square of
  // the edge count.
  for (size_t i = 0; i < edges.size(); ++i)
    for (size_t j = i + 1; j < edges.size(); ++j) {
      std::vector<double> params;
      crossings(edges[i].a, edges[i].b, edges[j].a, edges[j].b, params);
      for (double t : params)
        levels.push_back(edges[i].a.y + (edges[i].b.y - edges[i].a.y) * t);
    }
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

  const PlaneHeight height(polygon);
  std::vector<std::vector<HxGePoint3d>> pieces;
  struct Crossing
  {
    double x0, xm, x1;
    bool fromSubject;
  };
  for (size_t s = 0; s + 1 < levels.size(); ++s) {
    const double y0 = levels[s], y1 = levels[s + 1];
    if (y1 - y0 < kEps)
      continue;
    const double ym = 0.5 * (y0 + y1);
    std::vector<Crossing> row;
    for (const Edge& e : edges) {
      const double lo = std::min(e.a.y, e.b.y), hi = std::max(e.a.y, e.b.y);
      // Nearly horizontal edges are left out, which also keeps xAt from dividing by zero.
      if (lo > ym || hi < ym || hi - lo < kEps)
        continue;
      auto xAt = [&](double y) { return e.a.x + (e.b.x - e.a.x) * (y - e.a.y) / (e.b.y - e.a.y); };
      row.push_back({xAt(y0), xAt(ym), xAt(y1), e.fromSubject});
    }
    // The order at mid-height holds for the whole slab, as edges do not cross within it.
    std::sort(row.begin(), row.end(), [](const Crossing& l, const Crossing& r) { return l.xm < r.xm; });
    bool inSubject = false, inRegion = false;
    const Crossing* left = nullptr;
    // With polygon edges at x = 0 and 10 and region edges at 4 and 12, both flags are set from 4
    // to 10, and that span becomes the trapezoid.
    for (const Crossing& c : row) {
      const bool wasInside = inSubject && inRegion;
      (c.fromSubject ? inSubject : inRegion) = !(c.fromSubject ? inSubject : inRegion);
      const bool isInside = inSubject && inRegion;
      if (!wasInside && isInside)
        left = &c;
      else if (wasInside && !isInside && left)
        pieces.push_back({{left->x0, y0, height.at(left->x0, y0)},
                          {c.x0, y0, height.at(c.x0, y0)},
                          {c.x1, y1, height.at(c.x1, y1)},
                          {left->x1, y1, height.at(left->x1, y1)}});
    }
  }
  // Pieces of neighbouring slabs are not joined, and one whose sides meet at a level has a
  // repeated point.
  return pieces;
}
