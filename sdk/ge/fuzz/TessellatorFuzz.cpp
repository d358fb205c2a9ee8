// Fuzz entry over the tessellator. The bytes are a set of loops: the first byte picks the fill
// rule and how the points are placed, then each loop is a byte of its point count (up to 127,
// the top bit making it a hole) followed by two bytes a point, its place on a grid of 256 by 256. The grid puts points
// on one another's edges, lines and corners; the placings turn it off the grid's numbers and far from the origin.
// Whatever the loops, the tessellator answers in bounded time, and what it fills is what the rule fills, found apart by
// slabs: triangles of the points given and made, each turning counter-clockwise, covering that area, and outlines
// bounding it.
#include "FilledArea.h"

#include "ge/HxGeTessellator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Point
{
  double x, y;
};
using Loop = std::vector<Point>;

struct Loops
{
  std::vector<Loop> loops;
  std::vector<bool> holes;
};

// Past this many points the slabs the answer is held against cost more than the fuzzer's time.
constexpr std::size_t kMostPoints = 64;

[[noreturn]] void fail(const char* what, double got, double wanted)
{
  std::fprintf(stderr, "tessellator_fuzz: %s: %.17g where %.17g\n", what, got, wanted);
  std::abort();
}

// The loops the bytes give, placed as the first byte says: on the grid, at sevenths of it
// (numbers no double holds exactly), or a million grid steps off the origin.
Loops readLoops(const std::uint8_t* data, std::size_t size, unsigned placing)
{
  Loops loops;
  std::size_t points = 0;
  for (std::size_t at = 1; at < size && points < kMostPoints;) {
    loops.holes.push_back(data[at] >= 128);
    const std::size_t count = data[at++] % 128;
    Loop loop;
    for (std::size_t i = 0; i < count && at + 1 < size && points < kMostPoints; ++i, at += 2, ++points) {
      double x = data[at], y = data[at + 1];
      if (placing & 1)
        x /= 7, y /= 7;
      if (placing & 2)
        x += 1e6, y += 1e6;
      loop.push_back({x, y});
    }
    loops.loops.push_back(std::move(loop));
  }
  return loops;
}

double twiceArea(const Point& a, const Point& b, const Point& c)
{
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double loopArea(const std::vector<Point>& points, const std::vector<std::uint32_t>& loop)
{
  double twice = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i)
    twice += twiceArea(points[0], points[loop[i]], points[loop[(i + 1) % loop.size()]]);
  return twice / 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  // The rule: even-odd, non-zero or positive by the first byte's remainder by 3, or past 12
  // every other dozen, the rule of a face's bounds.
  const auto rule = data[0] / 12 % 2 ? HxGeTessellator::kOuterLessHoles : HxGeTessellator::FillRule(data[0] % 3);
  const unsigned placing = data[0] / 3 % 4;
  const Loops given = readLoops(data, size, placing);
  HxGeTessellator tessellator(rule);
  std::vector<Point> points;
  for (std::size_t l = 0; l < given.loops.size(); ++l) {
    const Loop& loop = given.loops[l];
    if (given.holes[l])
      tessellator.addHole(loop);
    else
      tessellator.addLoop(loop);
    points.insert(points.end(), loop.begin(), loop.end());
  }
  std::vector<HxGeTessellator::Triangle> triangles;
  std::vector<HxGeTessellator::Piece> pieces;
  tessellator.triangulate(triangles, &pieces);
  if (tessellator.tooManyCrossings())
    return 0;
  // Each made point lies where its edge says.
  const double scale = placing & 2 ? 1e6 : 256;
  for (const HxGeTessellator::MadePoint& m : tessellator.madePoints()) {
    if (m.from >= points.size() || m.to >= points.size())
      fail("a made point's edge is no edge given", m.from, double(points.size()));
    const Point &a = points[m.from], &b = points[m.to];
    const double dx = a.x + (b.x - a.x) * m.along - m.x, dy = a.y + (b.y - a.y) * m.along - m.y;
    if (!(std::hypot(dx, dy) <= 1e-9 * scale))
      fail("a made point off its edge by", std::hypot(dx, dy), 0);
  }
  for (const HxGeTessellator::MadePoint& m : tessellator.madePoints())
    points.push_back({m.x, m.y});
  // A triangle turns counter-clockwise; rounding a made point to the nearest double may
  // flatten one that is thinner than that.
  const double rounding = 1e-9 * scale * scale;
  double covered = 0.0;
  for (const auto& t : triangles) {
    for (const std::uint32_t i : t)
      if (i >= points.size())
        fail("a triangle's corner is no point", i, double(points.size()));
    const double twice = twiceArea(points[t[0]], points[t[1]], points[t[2]]);
    if (!(twice > -rounding))
      fail("a triangle turned, twice its area", twice, 0);
    covered += twice / 2;
  }
  const double filled = hxge_test::filledArea(given.loops, rule, given.holes);
  // The slabs and the made points round off what lies far from the origin.
  const double tolerance = (placing & 2 ? 1e-3 : 1e-7) * (1 + covered);
  if (!(std::fabs(covered - filled) <= tolerance))
    fail("the triangles cover", covered, filled);
  double outlined = 0.0;
  for (const HxGeTessellator::Piece& piece : pieces) {
    if (!(loopArea(points, piece.outline) > -rounding))
      fail("an outline turns clockwise, its area", loopArea(points, piece.outline), 0);
    outlined += loopArea(points, piece.outline);
    for (const auto& hole : piece.holes) {
      if (!(loopArea(points, hole) < rounding))
        fail("a hole turns counter-clockwise, its area", loopArea(points, hole), 0);
      outlined += loopArea(points, hole);
    }
  }
  if (!(std::fabs(outlined - covered) <= tolerance))
    fail("the outlines bound", outlined, covered);
  return 0;
}
