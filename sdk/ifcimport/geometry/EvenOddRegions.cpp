// Profiles whose loops cross: a quick look at their edges for the few that may, then the
// tessellator's outlines of what they bound an odd number of times.
#include "geometry/EvenOddRegions.h"

#include "ge/HxGeTessellator.h"

#include <algorithm>
#include <cmath>

namespace ifcimport {
namespace {

// Loops of more edges than this are given to the tessellator at once: looking at every pair
// of their edges would cost more than it.
constexpr std::size_t kMostEdgesPaired = 64;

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

// Whether a small region's loops plainly bound what they mean to: no two edges meet but
// neighbours at their corner, each hole lies inside the outer loop and outside the others.
// False where that is not plain, for the tessellator to look closer.
bool plainlySimple(const Region& region)
{
  std::vector<const std::vector<Vec2>*> loops{&region.outer};
  std::size_t edges = region.outer.size();
  for (const auto& hole : region.holes) {
    loops.push_back(&hole);
    edges += hole.size();
  }
  if (edges > kMostEdgesPaired)
    return false;
  for (std::size_t l = 0; l < loops.size(); ++l)
    for (std::size_t m = l; m < loops.size(); ++m) {
      const std::vector<Vec2>&p = *loops[l], &q = *loops[m];
      for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = l == m ? i + 1 : 0; j < q.size(); ++j) {
          const bool neighbours = l == m && (j == i + 1 || (i == 0 && j + 1 == q.size()));
          if (!neighbours && meet(p[i], p[(i + 1) % p.size()], q[j], q[(j + 1) % q.size()]))
            return false;
        }
    }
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

bool evenOddRegions(const Region& region, std::vector<Region>& pieces)
{
  pieces.clear();
  if (region.outer.size() < 3 || plainlySimple(region))
    return false;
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
    return false;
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
    return false;
  for (const HxGeTessellator::Piece& piece : outlines) {
    Region r;
    r.outer = loopPoints(points, piece.outline);
    for (const auto& hole : piece.holes)
      r.holes.push_back(loopPoints(points, hole));
    pieces.push_back(std::move(r));
  }
  return true;
}

} // namespace ifcimport
