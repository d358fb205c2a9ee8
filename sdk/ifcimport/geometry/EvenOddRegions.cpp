// Profiles whose loops cross: a quick look at their edges for the few that may, then the
// tessellator's outlines of what they bound an odd number of times.
#include "geometry/EvenOddRegions.h"

#include "ge/HxGeConvexLoop.h"
#include "ge/HxGeTessellator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ifcimport {
namespace {

// The pairs of edges the look at a region's edges may test, for each edge; past them, the
// tessellator looks closer.
constexpr std::size_t kPairsPerEdge = 16;
// The points the containment of a region's holes may be held against in all.
constexpr std::size_t kMostContainmentWork = 1 << 20;

int side(Vec2 a, Vec2 b, Vec2 c)
{
  const double turn = cross(b - a, c - a);
  return (turn > 0.0) - (turn < 0.0);
}

bool onSegment(Vec2 a, Vec2 b, Vec2 p)
{
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Whether the segments meet anywhere, at an end too.
bool meet(Vec2 a, Vec2 b, Vec2 c, Vec2 d)
{
  if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
      std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
    return false;
  const int abc = side(a, b, c), abd = side(a, b, d), cda = side(c, d, a), cdb = side(c, d, b);
  if (abc * abd < 0 && cda * cdb < 0)
    return true;
  return (abc == 0 && onSegment(a, b, c)) || (abd == 0 && onSegment(a, b, d)) || (cda == 0 && onSegment(c, d, a)) ||
         (cdb == 0 && onSegment(c, d, b));
}

bool inside(const std::vector<Vec2>& loop, Vec2 p)
{
  bool in = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const Vec2 a = loop[i], b = loop[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      in = !in;
  }
  return in;
}

// One edge of a region's loops: how far it reaches along x, its loop and the index of its
// first corner there.
struct Span
{
  double low, high;
  std::uint32_t loop, at;
};

// Whether any two edges meet but neighbours at their corner, by the pairs whose reaches along
// x overlap, in order of where they start. True too where that takes more than a few pairs an
// edge (edges side by side across x), for the tessellator to look closer.
bool edgesMayMeet(const std::vector<const std::vector<Vec2>*>& loops, std::size_t edges)
{
  thread_local std::vector<Span> spans;
  spans.clear();
  for (std::uint32_t l = 0; l < loops.size(); ++l)
    for (std::uint32_t i = 0; i < loops[l]->size(); ++i) {
      const Vec2 a = (*loops[l])[i], b = (*loops[l])[(i + 1) % loops[l]->size()];
      spans.push_back({std::min(a.x, b.x), std::max(a.x, b.x), l, i});
    }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.low < b.low; });
  std::size_t pairs = 0;
  const std::size_t mostPairs = kPairsPerEdge * edges + 1024;
  for (std::size_t m = 0; m < spans.size(); ++m)
    for (std::size_t k = m + 1; k < spans.size() && spans[k].low <= spans[m].high; ++k) {
      if (++pairs > mostPairs)
        return true;
      const Span e = spans[m], f = spans[k];
      const std::vector<Vec2>&p = *loops[e.loop], &q = *loops[f.loop];
      const bool neighbours = e.loop == f.loop && ((e.at + 1) % p.size() == f.at || (f.at + 1) % p.size() == e.at);
      if (!neighbours && meet(p[e.at], p[(e.at + 1) % p.size()], q[f.at], q[(f.at + 1) % q.size()]))
        return true;
    }
  return false;
}

// Whether a region's loops plainly bound what they mean to: no two edges meet but neighbours
// at their corner, each hole lies inside the outer loop and outside the others. False where
// that is not plain, for the tessellator to look closer.
bool plainlySimple(const Region& region)
{
  // A rectangle, a circle, most profiles.
  if (region.holes.empty() && hxGeIsConvexLoop(region.outer.size(), [&](std::size_t i) { return region.outer[i]; }))
    return true;
  std::vector<const std::vector<Vec2>*> loops{&region.outer};
  std::size_t edges = region.outer.size(), holePoints = 0;
  for (const auto& hole : region.holes) {
    loops.push_back(&hole);
    edges += hole.size();
    holePoints += hole.size();
  }
  // Each hole is held against the outer loop and the other holes, point by point.
  if (edgesMayMeet(loops, edges) || region.holes.size() * (region.outer.size() + holePoints) > kMostContainmentWork)
    return false;
  for (std::size_t h = 0; h < region.holes.size(); ++h) {
    if (!inside(region.outer, region.holes[h].front()))
      return false;
    for (std::size_t g = 0; g < region.holes.size(); ++g)
      if (g != h && inside(region.holes[g], region.holes[h].front()))
        return false;
  }
  return true;
}

double loopArea(const std::vector<Vec2>& points, const std::vector<std::uint32_t>& loop)
{
  double twice = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Vec2 a = points[loop[i]], b = points[loop[(i + 1) % loop.size()]];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

std::vector<Vec2> loopPoints(const std::vector<Vec2>& points, const std::vector<std::uint32_t>& loop)
{
  std::vector<Vec2> out;
  out.reserve(loop.size());
  for (const std::uint32_t i : loop)
    out.push_back(points[i]);
  return out;
}

} // namespace

LoopsBound evenOddRegions(const Region& region, std::vector<Region>& pieces)
{
  pieces.clear();
  if (region.outer.size() < 3 || plainlySimple(region))
    return LoopsBound::AsMeant;
  HxGeTessellator tessellator(HxGeTessellator::kEvenOdd);
  std::vector<Vec2> points = region.outer;
  tessellator.addLoop(region.outer);
  double meant = std::fabs(signedArea(region.outer)), scale = meant;
  for (const auto& hole : region.holes) {
    tessellator.addLoop(hole);
    points.insert(points.end(), hole.begin(), hole.end());
    meant -= std::fabs(signedArea(hole));
    scale += std::fabs(signedArea(hole));
  }
  std::vector<HxGeTessellator::Triangle> triangles;
  std::vector<HxGeTessellator::Piece> outlines;
  tessellator.triangulate(triangles, &outlines);
  if (tessellator.tooManyCrossings())
    return LoopsBound::Unsorted;
  for (const HxGeTessellator::MadePoint& m : tessellator.madePoints())
    points.push_back({m.x, m.y});
  double bound = 0.0;
  for (const HxGeTessellator::Piece& piece : outlines) {
    bound += loopArea(points, piece.outline);
    for (const auto& hole : piece.holes)
      bound += loopArea(points, hole);
  }
  // Loops that only touch bound what they mean: they are left as they are.
  if (tessellator.crossings() == 0 && std::fabs(bound - meant) <= 1e-9 * scale)
    return LoopsBound::AsMeant;
  for (const HxGeTessellator::Piece& piece : outlines) {
    Region r;
    r.outer = loopPoints(points, piece.outline);
    for (const auto& hole : piece.holes)
      r.holes.push_back(loopPoints(points, hole));
    pieces.push_back(std::move(r));
  }
  return LoopsBound::OddTimes;
}

} // namespace ifcimport
