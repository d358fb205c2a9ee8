#include "geometry/Triangulator.h"

#include "geometry/NewellNormal.h"

#include "ge/HxGeTessellator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ifcimport {
namespace {

struct Vertex
{
  Vec2 p;
  std::uint32_t index;
};

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
  return cross(b - a, p - a) >= 0.0 && cross(c - b, p - b) >= 0.0 && cross(a - c, p - c) >= 0.0;
}

// The work arrays of triangulating, kept by each thread from one face to the next: an import
// triangulates faces by the hundred thousand, most of them small. Grid cells keep their
// arrays, emptied, so that a face allocates only where it outgrows the faces before it. A
// face larger than this gives the arrays back once it is done.
constexpr std::size_t kKeptScratchVertices = 1 << 10;

struct TriangulationScratch
{
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> edgeCells;
  std::vector<std::vector<std::size_t>> pointCells, reflexCells;
  std::vector<Vertex> ring;
  std::vector<std::size_t> next, prev;
  std::vector<char> cut, dropped;
  std::vector<std::array<std::uint32_t, 3>> tessellated;
  std::vector<MadeCorner> made;

  static TriangulationScratch& ofThisThread()
  {
    thread_local TriangulationScratch scratch;
    return scratch;
  }

  void release(std::size_t vertices)
  {
    if (vertices > kKeptScratchVertices)
      *this = TriangulationScratch();
  }
};

// The first `count` cells, emptied.
template <class T>
void emptyCells(std::vector<std::vector<T>>& cells, std::size_t count)
{
  if (cells.size() < count)
    cells.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    cells[i].clear();
}

// The ring as a linked list that holes are joined into, with a uniform grid over its edges
// and its vertices: bridging a hole looks at the cells near it instead of the whole ring,
// which grows with every hole bridged.
class BridgedRing
{
public:
  BridgedRing(const std::vector<Vertex>& outer, const std::vector<std::vector<Vertex>>& holes,
              TriangulationScratch& scratch)
      : m_edges(scratch.edgeCells), m_points(scratch.pointCells)
  {
    Vec2 low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Vec2 high{-low.x, -low.y};
    std::size_t count = outer.size();
    for (const Vertex& v : outer)
      grow(low, high, v.p);
    for (const auto& hole : holes) {
      count += hole.size() + 2;
      for (const Vertex& v : hole)
        grow(low, high, v.p);
    }
    m_low = low;
    const double extent = std::max(high.x - low.x, high.y - low.y);
    m_onRay = std::isfinite(extent) ? 1e-12 * extent : 0.0;
    const double side = std::ceil(std::sqrt(static_cast<double>(count)));
    m_cellSize = {(high.x - low.x) / side, (high.y - low.y) / side};
    // A ring too wide for its cells to have a finite size (or flat) makes one cell.
    if (side >= 2 && m_cellSize.x > 0 && m_cellSize.y > 0 && std::isfinite(m_cellSize.x) && std::isfinite(m_cellSize.y))
      m_side = static_cast<std::size_t>(side);
    emptyCells(m_edges, m_side * m_side);
    emptyCells(m_points, m_side * m_side);
    m_nodes.reserve(count);
    m_next.reserve(count);
    m_prev.reserve(count);
    for (const Vertex& v : outer)
      add(v);
    for (std::size_t i = 0; i < outer.size(); ++i)
      link(i, (i + 1) % outer.size());
  }

  // Joins a clockwise hole into the counter-clockwise ring by a bridge from its rightmost
  // point to the nearest visible ring vertex on its right. A hole whose distances overflow
  // finds no vertex to join and is left out.
  void bridge(const std::vector<Vertex>& hole)
  {
    std::size_t h = 0;
    for (std::size_t i = 1; i < hole.size(); ++i)
      if (hole[i].p.x > hole[h].p.x)
        h = i;
    const Vec2 m = hole[h].p;
    std::size_t candidate = npos;
    bool onVertex = false;
    const double hitX = firstHitRightOf(m, candidate, onVertex);
    if (candidate == npos) {
      candidate = nearestTo(m);
      if (candidate == npos)
        return;
    } else if (onVertex)
      candidate = facing(candidate, m); // nothing lies between: the bridge runs along the ray
    else
      candidate = leastHidden(m, {hitX, m.y}, candidate);
    const std::size_t after = m_next[candidate];
    std::size_t last = candidate;
    for (std::size_t k = 0; k <= hole.size(); ++k) {
      const std::size_t node = add(hole[(h + k) % hole.size()]);
      link(last, node);
      last = node;
    }
    const std::size_t back = add(m_nodes[candidate]);
    link(last, back);
    link(back, after);
  }

  // The ring from its first vertex on.
  std::vector<Vertex> ring() const
  {
    std::vector<Vertex> out;
    out.reserve(m_nodes.size());
    std::size_t i = 0;
    do {
      out.push_back(m_nodes[i]);
      i = m_next[i];
    } while (i != 0 && out.size() < m_nodes.size());
    return out;
  }

private:
  static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

  static void grow(Vec2& low, Vec2& high, Vec2 p)
  {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }

  std::size_t cellOf(double v, double low, double size) const
  {
    if (m_side == 1)
      return 0;
    const double cell = std::floor((v - low) / size);
    return cell <= 0.0 ? 0 : cell >= static_cast<double>(m_side - 1) ? m_side - 1 : static_cast<std::size_t>(cell);
  }
  std::size_t column(double x) const { return cellOf(x, m_low.x, m_cellSize.x); }
  std::size_t row(double y) const { return cellOf(y, m_low.y, m_cellSize.y); }

  std::size_t add(const Vertex& v)
  {
    m_nodes.push_back(v);
    m_next.push_back(npos);
    m_prev.push_back(npos);
    m_points[row(v.p.y) * m_side + column(v.p.x)].push_back(m_nodes.size() - 1);
    return m_nodes.size() - 1;
  }

  // Makes b follow a: the edge from a is listed in every cell it runs through, and in the
  // cells beside them against rounding. A bridge across the ring crosses a line of cells,
  // where its box would cover a square of them.
  void link(std::size_t a, std::size_t b)
  {
    m_next[a] = b;
    m_prev[b] = a;
    const Vec2 p = m_nodes[a].p, q = m_nodes[b].p;
    const Vec2 low{std::min(p.x, q.x), std::min(p.y, q.y)}, high{std::max(p.x, q.x), std::max(p.y, q.y)};
    const std::size_t y0 = row(low.y), y1 = row(high.y);
    for (std::size_t y = y0; y <= y1; ++y) {
      double from = low.x, to = high.x;
      if (y0 != y1) {
        // Where the edge runs within this row of cells, the row widened by half a cell.
        const double bottom = std::max(low.y, m_low.y + (static_cast<double>(y) - 0.5) * m_cellSize.y);
        const double top = std::min(high.y, m_low.y + (static_cast<double>(y) + 1.5) * m_cellSize.y);
        const double xBottom = p.x + (bottom - p.y) * (q.x - p.x) / (q.y - p.y);
        const double xTop = p.x + (top - p.y) * (q.x - p.x) / (q.y - p.y);
        from = std::max(low.x, std::min(xBottom, xTop));
        to = std::min(high.x, std::max(xBottom, xTop));
      }
      const std::size_t x0 = column(from), x1 = column(to);
      for (std::size_t x = x0 > 0 ? x0 - 1 : 0; x <= x1 + 1 && x < m_side; ++x)
        m_edges[y * m_side + x].push_back({a, b});
    }
  }

  // The x where a ray from m towards +x first meets the ring, and the vertex it meets there
  // (`onVertex`) or else that edge's vertex further right, as `candidate` (none where the
  // ray meets nothing). Rows of holes at one height put vertices right on the ray, or a
  // rounding off it once the face is turned into its plane.
  double firstHitRightOf(Vec2 m, std::size_t& candidate, bool& onVertex) const
  {
    double bestX = std::numeric_limits<double>::infinity();
    const std::size_t y = row(m.y);
    for (std::size_t x = column(m.x); x < m_side; ++x) {
      // Cells further right hold no nearer hit.
      if (m_side > 1 && x > 0 && m_low.x + static_cast<double>(x) * m_cellSize.x > bestX)
        break;
      for (const auto& [i, j] : m_edges[y * m_side + x]) {
        if (m_next[i] != j)
          continue; // a bridge went in between
        const Vec2 a = m_nodes[i].p, b = m_nodes[j].p;
        const bool aOnRay = std::fabs(a.y - m.y) <= m_onRay, bOnRay = std::fabs(b.y - m.y) <= m_onRay;
        if (aOnRay && a.x >= m.x && (a.x < bestX || (a.x == bestX && (!onVertex || i < candidate)))) {
          bestX = a.x;
          candidate = i;
          onVertex = true;
        }
        if ((a.y > m.y) == (b.y > m.y))
          continue;
        // An edge that ends on the ray meets it at that end, not a rounding off it: else the
        // vertex there, the one met first, loses to the edge's further end behind it.
        const double hit = aOnRay ? a.x : bOnRay ? b.x : a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
        const std::size_t further = a.x > b.x ? i : j;
        if (hit >= m.x && (hit < bestX || (hit == bestX && !onVertex && further < candidate))) {
          // A vertex on the ray further on is no longer the one met.
          bestX = hit;
          candidate = further;
          onVertex = false;
        }
      }
    }
    return bestX;
  }

  // A reflex vertex inside the triangle (m, hit, candidate) may hide the candidate: the one
  // with the smallest angle to the ray is taken instead.
  std::size_t leastHidden(Vec2 m, Vec2 hit, std::size_t candidate) const
  {
    const Vec2 c = m_nodes[candidate].p;
    const std::size_t x0 = column(m.x), x1 = column(std::max(hit.x, c.x));
    const std::size_t y0 = row(std::min(m.y, c.y)), y1 = row(std::max(m.y, c.y));
    double bestAngle = std::numeric_limits<double>::infinity();
    for (std::size_t y = y0; y <= y1; ++y)
      for (std::size_t x = x0; x <= x1; ++x)
        for (const std::size_t i : m_points[y * m_side + x]) {
          const Vec2 p = m_nodes[i].p;
          if (p.x < m.x || (p.x == c.x && p.y == c.y))
            continue; // the candidate, or a bridge's copy of it
          const bool inside = c.y > m.y ? inTriangle(p, m, hit, c) : inTriangle(p, m, c, hit);
          if (!inside)
            continue;
          // The smallest angle to the ray wins; of equal ones the nearest, so that a bridge
          // along the ray stops at the first vertex on it.
          const double angle = std::fabs(std::atan2(p.y - m.y, p.x - m.x));
          const Vec2 best = m_nodes[candidate].p;
          if (angle < bestAngle || (angle == bestAngle && (p.x < best.x || (p.x == best.x && i < candidate)))) {
            bestAngle = angle;
            candidate = i;
          }
        }
    return facing(candidate, m);
  }

  // Of the copies of the vertex that bridges made, the one whose corner opens towards m: a
  // bridge from another copy would cross the ring there.
  std::size_t facing(std::size_t vertex, Vec2 m) const
  {
    const Vec2 v = m_nodes[vertex].p;
    if (opensTowards(vertex, m))
      return vertex;
    for (const std::size_t i : m_points[row(v.y) * m_side + column(v.x)])
      if (m_nodes[i].p.x == v.x && m_nodes[i].p.y == v.y && opensTowards(i, m))
        return i;
    return vertex;
  }

  bool opensTowards(std::size_t i, Vec2 m) const
  {
    const Vec2 v = m_nodes[i].p, d = m - v;
    const Vec2 toNext = m_nodes[m_next[i]].p - v, toPrev = m_nodes[m_prev[i]].p - v;
    if (cross(toPrev * -1.0, toNext) > 0.0) // convex: inside between the next side and the previous
      return cross(toNext, d) >= 0.0 && cross(d, toPrev) >= 0.0;
    return !(cross(toPrev, d) > 0.0 && cross(d, toNext) > 0.0);
  }

  // No edge to the right (a hole outside the ring): the nearest vertex.
  std::size_t nearestTo(Vec2 m) const
  {
    double best = std::numeric_limits<double>::infinity();
    std::size_t nearest = npos;
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
      const Vec2 d = m_nodes[i].p - m;
      if (m_next[i] != npos && dot(d, d) < best) {
        best = dot(d, d);
        nearest = i;
      }
    }
    return nearest;
  }

  std::vector<Vertex> m_nodes;
  std::vector<std::size_t> m_next, m_prev;
  Vec2 m_low, m_cellSize;
  double m_onRay = 0.0; // how far off a ray a vertex may be found on it, for rounding
  std::size_t m_side = 1;
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>>& m_edges; // by cell, the first m_side^2
  std::vector<std::vector<std::size_t>>& m_points;                        // by cell, the first m_side^2
};

// The ring's reflex vertices by cell of a uniform grid over the ring, so that an ear is
// tested against the few near it rather than against the whole ring. Cutting ears never
// turns a convex vertex reflex: the vertices reflex at the start are all that need a place,
// and each leaves once it is cut off or found convex.
class ReflexGrid
{
public:
  ReflexGrid(const std::vector<Vertex>& ring, const std::vector<std::size_t>& next,
             const std::vector<std::size_t>& prev, TriangulationScratch& scratch)
      : m_cells(scratch.reflexCells), m_dropped(scratch.dropped)
  {
    std::vector<std::size_t> reflex;
    for (std::size_t j = 0; j < ring.size(); ++j)
      if (cross(ring[j].p - ring[prev[j]].p, ring[next[j]].p - ring[j].p) <= 0.0) {
        reflex.push_back(j);
        m_low = {std::min(m_low.x, ring[j].p.x), std::min(m_low.y, ring[j].p.y)};
        m_high = {std::max(m_high.x, ring[j].p.x), std::max(m_high.y, ring[j].p.y)};
      }
    const double side = std::ceil(std::sqrt(static_cast<double>(reflex.size())));
    m_cellSize = {(m_high.x - m_low.x) / side, (m_high.y - m_low.y) / side};
    // A ring too wide for its cells to have a finite size (or flat) makes one cell.
    if (side >= 2 && m_cellSize.x > 0 && m_cellSize.y > 0 && std::isfinite(m_cellSize.x) && std::isfinite(m_cellSize.y))
      m_side = static_cast<std::size_t>(side);
    emptyCells(m_cells, m_side * m_side);
    m_dropped.assign(ring.size(), 0);
    m_kept = reflex.size();
    for (std::size_t j : reflex)
      m_cells[cellOf(ring[j].p.y, m_low.y, m_cellSize.y) * m_side + cellOf(ring[j].p.x, m_low.x, m_cellSize.x)]
          .push_back(j);
    m_all = std::move(reflex);
  }

  enum class Seen
  {
    Keep, // not in the way
    Drop, // cut off, or convex now: never in the way again
    Hit   // in the way
  };

  // Calls `visit` with each vertex kept so far in a cell the box touches (or with every vertex
  // kept, when there are fewer of them than cells to look at), until one is a hit; answers
  // whether one was. The vertices it drops leave the grid.
  template <class Visit>
  bool anyIn(Vec2 low, Vec2 high, Visit&& visit)
  {
    const std::size_t x0 = cellOf(low.x, m_low.x, m_cellSize.x), x1 = cellOf(high.x, m_low.x, m_cellSize.x);
    const std::size_t y0 = cellOf(low.y, m_low.y, m_cellSize.y), y1 = cellOf(high.y, m_low.y, m_cellSize.y);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > m_kept)
      return anyOf(m_all, visit);
    for (std::size_t y = y0; y <= y1; ++y)
      for (std::size_t x = x0; x <= x1; ++x)
        if (anyOf(m_cells[y * m_side + x], visit))
          return true;
    return false;
  }

private:
  template <class Visit>
  bool anyOf(std::vector<std::size_t>& list, Visit& visit)
  {
    for (std::size_t k = 0; k < list.size();) {
      const std::size_t j = list[k];
      const Seen seen = m_dropped[j] ? Seen::Drop : visit(j);
      if (seen == Seen::Hit)
        return true;
      if (seen == Seen::Drop) {
        if (!m_dropped[j]) {
          m_dropped[j] = 1;
          --m_kept;
        }
        list[k] = list.back();
        list.pop_back();
      } else
        ++k;
    }
    return false;
  }

  std::size_t cellOf(double v, double low, double size) const
  {
    if (m_side == 1)
      return 0;
    const double cell = std::floor((v - low) / size);
    return cell <= 0.0 ? 0 : cell >= static_cast<double>(m_side - 1) ? m_side - 1 : static_cast<std::size_t>(cell);
  }

  Vec2 m_low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  Vec2 m_high{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  Vec2 m_cellSize;
  std::size_t m_side = 1;
  std::vector<std::vector<std::size_t>>& m_cells; // the first m_side^2
  std::vector<std::size_t> m_all;                 // every vertex kept, in no order
  std::vector<char>& m_dropped;
  std::size_t m_kept = 0;
};

bool isEar(const std::vector<Vertex>& ring, const std::vector<std::size_t>& next, const std::vector<std::size_t>& prev,
           const std::vector<char>& cut, ReflexGrid& reflexVertices, std::size_t i)
{
  const Vec2 a = ring[prev[i]].p, b = ring[i].p, c = ring[next[i]].p;
  if (cross(b - a, c - b) <= 0.0)
    return false;
  const Vec2 low{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})};
  const Vec2 high{std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
  using Seen = ReflexGrid::Seen;
  return !reflexVertices.anyIn(low, high, [&](std::size_t j) {
    if (cut[j])
      return Seen::Drop;
    const Vec2 p = ring[j].p;
    if (j == prev[i] || j == i || j == next[i] || (p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) ||
        (p.x == c.x && p.y == c.y))
      return Seen::Keep;
    // Only a reflex vertex can cut into an ear; convex ones on its edge (bridges, collinear
    // points) do not.
    if (cross(p - ring[prev[j]].p, ring[next[j]].p - p) > 0.0)
      return Seen::Drop;
    return inTriangle(p, a, b, c) ? Seen::Hit : Seen::Keep;
  });
}

bool lessPoint(Vec2 a, Vec2 b)
{
  return a.x < b.x || (!(b.x < a.x) && a.y < b.y);
}

bool lessLoop(const std::vector<Vec2>& a, const std::vector<Vec2>& b)
{
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lessPoint);
}

// Which loops repeat one given before them, point for point.
std::vector<char> repeatedLoops(const std::vector<std::vector<Vec2>>& loops)
{
  std::vector<char> repeated(loops.size(), 0);
  if (loops.size() < 2)
    return repeated;
  std::vector<std::size_t> order(loops.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return lessLoop(loops[a], loops[b]); });
  for (std::size_t k = 1; k < order.size(); ++k)
    if (!lessLoop(loops[order[k - 1]], loops[order[k]]))
      repeated[order[k]] = 1;
  return repeated;
}

bool isFinite(const Region& region)
{
  auto finite = [](const std::vector<Vec2>& loop) {
    return std::all_of(loop.begin(), loop.end(), [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
  };
  return finite(region.outer) && std::all_of(region.holes.begin(), region.holes.end(), finite);
}

// The region's triangles by the shared tessellator, the outer loop less the holes, indexed as
// the region's points (holes given again left out, as the ear clipper leaves them) and then
// the corners it made where loops cross: nothing where it gives up. Answers how they fill it.
RegionFill tessellateInto(const Region& region, const std::vector<char>& repeated,
                          std::vector<std::array<std::uint32_t, 3>>& out, std::vector<MadeCorner>& made)
{
  thread_local HxGeTessellator tessellator(HxGeTessellator::kOuterLessHoles);
  thread_local std::vector<std::uint32_t> indexOf; // the region's index of each point given
  thread_local std::vector<Vec2> points;           // each point given, then each made
  tessellator.clear();
  indexOf.clear();
  points.clear();
  std::uint32_t index = 0;
  // The area the loops would bound if they only touched, and the area of all of them.
  double meant = 0.0, scale = 0.0;
  auto add = [&](const std::vector<Vec2>& loop, bool hole, bool given) {
    if (given && loop.size() >= 3) {
      hole ? tessellator.addHole(loop) : tessellator.addLoop(loop);
      points.insert(points.end(), loop.begin(), loop.end());
      for (std::size_t i = 0; i < loop.size(); ++i)
        indexOf.push_back(index + static_cast<std::uint32_t>(i));
      const double area = std::fabs(signedArea(loop));
      meant += hole ? -area : area;
      scale += area;
    }
    index += static_cast<std::uint32_t>(loop.size());
  };
  add(region.outer, false, true);
  for (std::size_t h = 0; h < region.holes.size(); ++h)
    add(region.holes[h], true, !repeated[h]);
  tessellator.triangulate(out);
  made.clear();
  for (const HxGeTessellator::MadePoint& m : tessellator.madePoints()) {
    made.push_back({{m.x, m.y}, indexOf[m.from], indexOf[m.to], m.along});
    points.push_back({m.x, m.y});
  }
  double filled = 0.0;
  for (const std::array<std::uint32_t, 3>& t : out)
    filled += cross(points[t[1]] - points[t[0]], points[t[2]] - points[t[0]]) / 2;
  // Made corners follow the region's points, whatever of them the tessellator was not given.
  for (std::uint32_t i = 0; i < made.size(); ++i)
    indexOf.push_back(index + i);
  for (std::array<std::uint32_t, 3>& t : out)
    t = {indexOf[t[0]], indexOf[t[1]], indexOf[t[2]]};
  if (tessellator.tooManyCrossings())
    return RegionFill::OverlappingEars;
  return tessellator.crossings() > 0 || std::fabs(filled - meant) > 1e-9 * scale ? RegionFill::OuterLessHoles
                                                                                 : RegionFill::AsBound;
}

// Whether the triangles cover the region's area once, none turned against it: ear clipping
// takes an ear across edges that cross for a good one, and its triangles then overlap.
bool coversOnce(const Region& region, const std::vector<char>& repeated,
                const std::vector<std::array<std::uint32_t, 3>>& triangles)
{
  // The points by the triangles' indices: the outer loop's own where there are no holes.
  thread_local std::vector<Vec2> joined;
  double area = std::fabs(signedArea(region.outer));
  if (!region.holes.empty()) {
    joined.assign(region.outer.begin(), region.outer.end());
    for (std::size_t h = 0; h < region.holes.size(); ++h) {
      joined.insert(joined.end(), region.holes[h].begin(), region.holes[h].end());
      if (!repeated[h] && region.holes[h].size() >= 3)
        area -= std::fabs(signedArea(region.holes[h]));
    }
  }
  const std::vector<Vec2>& points = region.holes.empty() ? region.outer : joined;
  double covered = 0.0, net = 0.0;
  for (const auto& t : triangles) {
    const double a = cross(points[t[1]] - points[t[0]], points[t[2]] - points[t[0]]) * 0.5;
    covered += std::fabs(a);
    net += a;
  }
  const double tolerance = 1e-7 * std::max(covered, std::fabs(area));
  return std::fabs(covered - area) <= tolerance && std::fabs(std::fabs(net) - covered) <= tolerance;
}

// The region's triangles into `out`, and the corners made where its loops cross into `made`;
// both are emptied first. Answers how they fill it.
RegionFill triangulateInto(const Region& region, std::vector<std::array<std::uint32_t, 3>>& out,
                           std::vector<MadeCorner>& made)
{
  out.clear();
  made.clear();
  if (!isFinite(region))
    return RegionFill::AsBound;
  TriangulationScratch& scratch = TriangulationScratch::ofThisThread();
  std::vector<Vertex>& ring = scratch.ring;
  ring.clear();
  ring.reserve(region.outer.size());
  std::uint32_t index = 0;
  for (const Vec2& p : region.outer)
    ring.push_back({p, index++});
  if (ring.size() < 3)
    return RegionFill::AsBound;
  std::vector<std::vector<Vertex>> holes;
  // A hole given again is the same hole: bridging each copy would make the work grow with
  // the square of the copies, for nothing.
  const std::vector<char> repeated = repeatedLoops(region.holes);
  for (std::size_t h = 0; h < region.holes.size(); ++h) {
    const std::vector<Vec2>& loop = region.holes[h];
    if (repeated[h]) {
      index += static_cast<std::uint32_t>(loop.size());
      continue;
    }
    std::vector<Vertex> hole;
    for (const Vec2& p : loop)
      hole.push_back({p, index++});
    if (hole.size() >= 3)
      holes.push_back(std::move(hole));
  }
  // Holes further right first, so that earlier bridges do not cross later ones.
  std::sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) {
    auto right = [](const std::vector<Vertex>& h) {
      double x = -std::numeric_limits<double>::infinity();
      for (const Vertex& v : h)
        x = std::max(x, v.p.x);
      return x;
    };
    return right(a) > right(b);
  });
  if (!holes.empty()) {
    BridgedRing bridged(ring, holes, scratch);
    for (const auto& hole : holes)
      bridged.bridge(hole);
    ring = bridged.ring();
  }

  const std::size_t n = ring.size();
  std::vector<std::size_t>& next = scratch.next;
  std::vector<std::size_t>& prev = scratch.prev;
  next.resize(n);
  prev.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    next[i] = (i + 1) % n;
    prev[i] = (i + n - 1) % n;
  }
  ReflexGrid reflexVertices(ring, next, prev, scratch);
  std::vector<char>& cut = scratch.cut;
  cut.assign(n, 0);
  out.reserve(out.size() + (n > 2 ? n - 2 : 0));
  std::size_t remaining = n, i = 0, stall = 0;
  while (remaining > 3 && stall < remaining) {
    if (isEar(ring, next, prev, cut, reflexVertices, i)) {
      out.push_back({ring[prev[i]].index, ring[i].index, ring[next[i]].index});
      cut[i] = 1;
      next[prev[i]] = next[i];
      prev[next[i]] = prev[i];
      --remaining;
      stall = 0;
      i = next[next[i]];
    } else {
      i = next[i];
      ++stall;
    }
  }
  if (remaining > 3) {
    // What is left is not simple (touching or crossing edges): close it as a fan, for the
    // tessellator to mend below.
    const std::size_t start = i;
    for (std::size_t j = next[start]; next[j] != start; j = next[j])
      out.push_back({ring[start].index, ring[j].index, ring[next[j]].index});
  } else
    out.push_back({ring[prev[i]].index, ring[i].index, ring[next[i]].index});
  // Bridges repeat points: drop triangles that collapsed onto them.
  out.erase(std::remove_if(
                out.begin(), out.end(),
                [](const std::array<std::uint32_t, 3>& t) { return t[0] == t[1] || t[1] == t[2] || t[0] == t[2]; }),
            out.end());
  // Edges that cross or touch leave ears that overlap, or a fan over what could not be cut:
  // the tessellator cuts such a region whole. Where even it gives up, the ears stay.
  RegionFill fill = RegionFill::AsBound;
  if (!coversOnce(region, repeated, out)) {
    fill = tessellateInto(region, repeated, scratch.tessellated, scratch.made);
    if (fill != RegionFill::OverlappingEars) {
      out.swap(scratch.tessellated);
      made.swap(scratch.made);
    }
  }
  scratch.release(n);
  return fill;
}

} // namespace

std::vector<std::array<std::uint32_t, 3>> triangulate(const Region& region, std::vector<MadeCorner>& made,
                                                      RegionFill* fill)
{
  std::vector<std::array<std::uint32_t, 3>> out;
  const RegionFill filled = triangulateInto(region, out, made);
  if (fill)
    *fill = filled;
  return out;
}

RegionFill triangulate(const Region& region, std::vector<std::array<std::uint32_t, 3>>& triangles,
                       std::vector<MadeCorner>& made)
{
  return triangulateInto(region, triangles, made);
}

RegionFill addPlanarFace(Mesh& mesh, const Polyline3& outer, const std::vector<Polyline3>& holes)
{
  if (outer.size() < 3)
    return RegionFill::AsBound;
  // Newell's normal of the outer loop decides the plane to project onto.
  Vec3 normal = newellNormal(outer);
  if (length(normal) == 0.0)
    return RegionFill::AsBound;
  normal = normalized(normal);
  const Vec3 u = normalized(std::fabs(normal.x) < 0.9 ? cross(Vec3{1, 0, 0}, normal) : cross(Vec3{0, 1, 0}, normal));
  const Vec3 v = cross(normal, u);
  auto flat = [&](const Polyline3& loop, std::vector<Vec2>& out) {
    out.clear();
    out.reserve(loop.size());
    for (const Vec3& p : loop)
      out.push_back({dot(p, u), dot(p, v)});
  };
  const auto base = static_cast<std::uint32_t>(mesh.points.size());
  if (outer.size() == 3 && holes.empty()) {
    mesh.points.insert(mesh.points.end(), outer.begin(), outer.end());
    mesh.triangles.push_back({base, base + 1, base + 2});
    return RegionFill::AsBound;
  }
  // The projection keeps the outer loop counter-clockwise; holes are oriented clockwise.
  // Each thread projects its faces into one region and takes their triangles into one list.
  thread_local Region region;
  thread_local std::vector<std::array<std::uint32_t, 3>> triangles;
  thread_local std::vector<MadeCorner> made;
  flat(outer, region.outer);
  region.holes.clear();
  mesh.points.insert(mesh.points.end(), outer.begin(), outer.end());
  for (const Polyline3& hole : holes) {
    if (hole.size() < 3)
      continue;
    std::vector<Vec2> h;
    flat(hole, h);
    const std::size_t first = mesh.points.size();
    mesh.points.insert(mesh.points.end(), hole.begin(), hole.end());
    if (signedArea(h) > 0.0) {
      std::reverse(h.begin(), h.end());
      std::reverse(mesh.points.begin() + static_cast<std::ptrdiff_t>(first), mesh.points.end());
    }
    region.holes.push_back(std::move(h));
  }
  const RegionFill fill = triangulateInto(region, triangles, made);
  // A corner where edges cross lies on the edge it was made on, in space as in the plane.
  for (const MadeCorner& m : made) {
    const Vec3 from = mesh.points[base + m.from], to = mesh.points[base + m.to];
    mesh.points.push_back(from + (to - from) * m.along);
  }
  for (const auto& t : triangles)
    mesh.triangles.push_back({base + t[0], base + t[1], base + t[2]});
  if (triangles.capacity() > kKeptScratchVertices || region.outer.capacity() > kKeptScratchVertices) {
    triangles = {};
    region = Region();
  }
  return fill;
}

} // namespace ifcimport
