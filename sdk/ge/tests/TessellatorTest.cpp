// The tessellator's triangles: the area they cover under each fill rule, their turn, the
// points it makes where edges cross, the outlines of what it fills, and the loops it meets in
// faces drawn from files (bridged holes, touching, crossing and overlapping edges).
#include "FilledArea.h"

#include "ge/HxGePoint2d.h"
#include "ge/HxGeTessellator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

namespace {

using Loop = std::vector<HxGePoint2d>;

Loop square(double x0, double y0, double side, bool clockwise = false)
{
  Loop loop{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
  if (clockwise)
    std::swap(loop[1], loop[3]);
  return loop;
}

Loop rectangle(double x0, double y0, double x1, double y1)
{
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A plus sign: a bar across and a bar up through its middle.
std::vector<Loop> plus()
{
  return {rectangle(0, 1, 3, 2), rectangle(1, 0, 2, 3)};
}

// A comb of n bars across and n up, each of width 1 and length 2n, every one crossing every
// other way.
std::vector<Loop> crossingBars(int n)
{
  std::vector<Loop> bars;
  for (int i = 0; i < n; ++i) {
    bars.push_back(rectangle(0, 2 * i, 2 * n, 2 * i + 1));
    bars.push_back(rectangle(2 * i, 0, 2 * i + 1, 2 * n));
  }
  return bars;
}

double twiceArea(const HxGePoint2d& a, const HxGePoint2d& b, const HxGePoint2d& c)
{
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double loopArea(const std::vector<HxGePoint2d>& points, const std::vector<std::uint32_t>& loop)
{
  double twice = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const HxGePoint2d &a = points.at(loop[i]), &b = points.at(loop[(i + 1) % loop.size()]);
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

struct Covered
{
  double area = 0.0;
  bool counterClockwise = true;
  std::size_t triangles = 0;
  std::vector<HxGePoint2d> points; // given, then made
  std::vector<HxGeTessellator::Piece> pieces;
};

// The loops' cover by the rule; `holes` says which loops are given as holes.
Covered cover(HxGeTessellator::FillRule rule, const std::vector<Loop>& loops, const std::vector<bool>& holes = {})
{
  HxGeTessellator tessellator(rule);
  Covered covered;
  for (std::size_t l = 0; l < loops.size(); ++l) {
    if (l < holes.size() && holes[l])
      tessellator.addHole(loops[l]);
    else
      tessellator.addLoop(loops[l]);
    covered.points.insert(covered.points.end(), loops[l].begin(), loops[l].end());
  }
  std::vector<HxGeTessellator::Triangle> triangles;
  tessellator.triangulate(triangles, &covered.pieces);
  for (const HxGeTessellator::MadePoint& m : tessellator.madePoints())
    covered.points.push_back({m.x, m.y});
  for (const auto& t : triangles) {
    const double twice = twiceArea(covered.points.at(t[0]), covered.points.at(t[1]), covered.points.at(t[2]));
    covered.area += twice / 2;
    covered.counterClockwise = covered.counterClockwise && twice > 0;
    ++covered.triangles;
  }
  return covered;
}

TEST(HxGeTessellator, TrianglesCoverWhatTheRuleFillsTurningCounterClockwise)
{
  // A ring as one outline: round the outside, across to the hole, round it back and across
  // again, the bridge's points given twice.
  const Loop bridged{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}};
  using R = HxGeTessellator;
  // A face's bounds: its outline, then its holes.
  const std::vector<bool> holes{false, true, true};
  const struct
  {
    const char* what;
    R::FillRule rule;
    std::vector<Loop> loops;
    double area;
    std::vector<bool> holes = {};
  } cases[] = {
      {"a square with a hole, even-odd", R::kEvenOdd, {square(0, 0, 4), square(1, 1, 2)}, 12},
      {"a square with a hole given clockwise", R::kPositive, {square(0, 0, 4), square(1, 1, 2, true)}, 12},
      {"a clockwise square alone fills nothing positive", R::kPositive, {square(0, 0, 4, true)}, 0},
      {"a hole in a hole is an island, even-odd",
       R::kEvenOdd,
       {square(0, 0, 4), square(1, 1, 2, true), square(1.5, 1.5, 1, true)},
       16 - 4 + 1},
      {"a hole in a hole takes nothing more, positive",
       R::kPositive,
       {square(0, 0, 4), square(1, 1, 2, true), square(1.5, 1.5, 1, true)},
       16 - 4},
      {"holes sharing an edge", R::kPositive, {square(0, 0, 4), square(1, 1, 1, true), square(2, 1, 1, true)}, 14},
      {"a hole reaching outside, positive", R::kPositive, {square(0, 0, 4), square(3, 1, 2, true)}, 16 - 2},
      {"a ring bridged to its hole", R::kEvenOdd, {bridged}, 12},
      {"a hole touching the outline at a corner", R::kEvenOdd, {square(0, 0, 4), {{0, 0}, {2, 1}, {1, 2}}}, 16 - 1.5},
      {"an island in a hole", R::kEvenOdd, {square(0, 0, 6), square(1, 1, 4), square(2, 2, 2)}, 36 - 16 + 4},
      {"points on one line", R::kEvenOdd, {{{0, 0}, {1, 1}, {2, 2}}}, 0},
      {"two points", R::kEvenOdd, {{{0, 0}, {1, 1}}}, 0},
      {"a coordinate that is no number", R::kEvenOdd, {{{0, 0}, {1, 0}, {0, std::nan("")}}}, 0},
      {"a plus sign: four arms round an empty middle", R::kEvenOdd, plus(), 4},
      {"a plus sign, any winding", R::kNonZero, plus(), 5},
      {"two overlapping squares: two L shapes", R::kEvenOdd, {square(0, 0, 2), square(1, 1, 2)}, 6},
      {"a comb of 5 by 5 crossing bars", R::kEvenOdd, crossingBars(5), 2 * 5 * 5},
      {"a comb of 30 by 30 crossing bars", R::kEvenOdd, crossingBars(30), 2 * 30 * 30},
      {"a bow tie", R::kEvenOdd, {{{0, 0}, {2, 2}, {2, 0.5}, {0, 1.5}}}, 1.5},
      {"a bow tie's counter-clockwise half", R::kPositive, {{{0, 0}, {2, 2}, {2, 0.5}, {0, 1.5}}}, 0.75},
      {"a square given three times", R::kEvenOdd, {square(0, 0, 1), square(0, 0, 1), square(0, 0, 1, true)}, 1},
      {"a square given four times", R::kEvenOdd, std::vector<Loop>(4, square(0, 0, 1)), 0},
      {"squares sharing half a side", R::kEvenOdd, {square(0, 0, 2), square(2, 1, 2)}, 8},
      {"an outline through a hole's corners", R::kEvenOdd, {square(0, 0, 4), {{0, 1}, {1, 1}, {1, 2}, {0, 2}}}, 15},
      {"a face's hole", R::kOuterLessHoles, {square(0, 0, 4), square(1, 1, 2)}, 12, holes},
      {"a face's hole given clockwise", R::kOuterLessHoles, {square(0, 0, 4), square(1, 1, 2, true)}, 12, holes},
      {"a face's hole reaching out of it", R::kOuterLessHoles, {square(0, 0, 4), square(3, 1, 2)}, 16 - 2, holes},
      {"a face's hole across it, cutting it in two",
       R::kOuterLessHoles,
       {rectangle(0, 0, 4, 2), rectangle(1, -1, 2, 3)},
       8 - 2,
       holes},
      {"a face's holes that overlap",
       R::kOuterLessHoles,
       {square(0, 0, 4), square(1, 1, 2), square(2, 2, 1.5, true)},
       16 - (4 + 2.25 - 1),
       holes},
      {"a face's hole in a hole",
       R::kOuterLessHoles,
       {square(0, 0, 4), square(1, 1, 2), square(1.5, 1.5, 1)},
       12,
       holes},
      {"a face's hole beside it", R::kOuterLessHoles, {square(0, 0, 2), square(3, 3, 1)}, 4, holes},
      {"a bow tie face's halves", R::kOuterLessHoles, {{{0, 0}, {2, 2}, {2, 0.5}, {0, 1.5}}}, 1.5, holes},
      {"a hole is a loop like any other, even-odd", R::kEvenOdd, {square(0, 0, 4), square(3, 1, 2)}, 16, holes},
      {"a hole is a loop like any other, positive", R::kPositive, {square(0, 0, 4), square(1, 1, 2)}, 16, holes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Covered covered = cover(c.rule, c.loops, c.holes);
    EXPECT_NEAR(covered.area, c.area, 1e-9);
    EXPECT_TRUE(covered.counterClockwise);
  }
}

// Where edges cross, the tessellator makes a point: a bow tie's two halves meet at it, each
// filled as what it is, and the point lies where its edge says.
TEST(HxGeTessellator, CrossingEdgesMeetAtAPointMadeWhereTheyCross)
{
  HxGeTessellator tessellator(HxGeTessellator::kEvenOdd);
  const Loop bowtie{{0, 0}, {2, 2}, {2, 0.5}, {0, 1.5}};
  tessellator.addLoop(bowtie);
  std::vector<HxGeTessellator::Triangle> triangles;
  std::vector<HxGeTessellator::Piece> pieces;
  tessellator.triangulate(triangles, &pieces);
  EXPECT_EQ(tessellator.crossings(), 1u);
  EXPECT_FALSE(tessellator.tooManyCrossings());
  ASSERT_EQ(tessellator.madePoints().size(), 1u);
  const HxGeTessellator::MadePoint& made = tessellator.madePoints()[0];
  EXPECT_NEAR(made.x, 1.0, 1e-12);
  EXPECT_NEAR(made.y, 1.0, 1e-12);
  const HxGePoint2d &from = bowtie.at(made.from), &to = bowtie.at(made.to);
  EXPECT_NEAR(from.x + (to.x - from.x) * made.along, 1.0, 1e-12);
  EXPECT_NEAR(from.y + (to.y - from.y) * made.along, 1.0, 1e-12);
  EXPECT_EQ(triangles.size(), 2u);
  for (const auto& t : triangles)
    EXPECT_NE(std::find(t.begin(), t.end(), tessellator.givenPoints()), t.end()) << "each half has the crossing";
  ASSERT_EQ(pieces.size(), 2u) << "halves that meet at a corner are pieces apart";
  for (const auto& piece : pieces) {
    EXPECT_EQ(piece.outline.size(), 3u);
    EXPECT_TRUE(piece.holes.empty());
  }
}

// The outlines of what is filled: each piece counter-clockwise round it, its holes clockwise,
// and pieces that meet at a corner given apart.
TEST(HxGeTessellator, PiecesOutlineWhatIsFilled)
{
  const struct
  {
    const char* what;
    std::vector<Loop> loops;
    std::size_t pieces, corners, holes;
    double area;
  } cases[] = {
      {"a square with a hole", {square(0, 0, 4), square(1, 1, 2)}, 1, 4, 1, 12},
      {"an island in a hole", {square(0, 0, 6), square(1, 1, 4), square(2, 2, 2)}, 2, 4, 1, 24},
      {"a plus sign: four arms", plus(), 4, 4, 0, 4},
      {"two overlapping squares: two L shapes", {square(0, 0, 2), square(1, 1, 2)}, 2, 6, 0, 6},
      {"a hole touching the outline at a corner", {square(0, 0, 4), {{0, 0}, {2, 1}, {1, 2}}}, 1, 4, 1, 14.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Covered covered = cover(HxGeTessellator::kEvenOdd, c.loops);
    ASSERT_EQ(covered.pieces.size(), c.pieces);
    double area = 0.0;
    std::size_t holes = 0;
    for (const HxGeTessellator::Piece& piece : covered.pieces) {
      const double outline = loopArea(covered.points, piece.outline);
      EXPECT_GT(outline, 0.0);
      area += outline;
      for (const auto& hole : piece.holes) {
        EXPECT_LT(loopArea(covered.points, hole), 0.0);
        area += loopArea(covered.points, hole);
      }
      holes += piece.holes.size();
    }
    EXPECT_EQ(covered.pieces.front().outline.size(), c.corners);
    EXPECT_EQ(holes, c.holes);
    EXPECT_NEAR(area, c.area, 1e-9);
    EXPECT_NEAR(covered.area, c.area, 1e-9);
  }
}

// Loops of random points, crossing, overlapping and touching one another: the triangles
// cover what the loops fill by each rule, found apart from them by slabs, none turned or
// flat, and the pieces' outlines bound what the triangles cover.
TEST(HxGeTessellator, RandomLoopsAreCoveredAsTheirRuleFills)
{
  std::mt19937 random(1011);
  std::uniform_int_distribution<int> loopCount(1, 4), pointCount(3, 9), coordinate(0, 12);
  for (int round = 0; round < 400; ++round) {
    std::vector<Loop> loops(std::size_t(loopCount(random)));
    std::vector<bool> holes;
    for (Loop& loop : loops) {
      for (int i = pointCount(random); i > 0; --i)
        loop.push_back({coordinate(random) * 0.5, coordinate(random) * 0.5});
      holes.push_back(!holes.empty() && random() % 2);
    }
    SCOPED_TRACE(round);
    const auto rule = HxGeTessellator::FillRule(round % 4);
    const Covered covered = cover(rule, loops, holes);
    EXPECT_NEAR(covered.area, hxge_test::filledArea(loops, rule, holes), 1e-9);
    EXPECT_TRUE(covered.counterClockwise);
    double outlined = 0.0;
    for (const HxGeTessellator::Piece& piece : covered.pieces) {
      outlined += loopArea(covered.points, piece.outline);
      for (const auto& hole : piece.holes)
        outlined += loopArea(covered.points, hole);
    }
    EXPECT_NEAR(outlined, covered.area, 1e-9) << "the pieces' outlines bound what the triangles cover";
  }
}

// A loop through points scattered at random crosses itself about once for every pair of its
// edges: past the crossings' budget it gives no triangles, at once, and says why; the same
// loop's first fifty points still give theirs.
TEST(HxGeTessellator, ALoopCrossingItselfEverywhereGivesUpAtOnce)
{
  std::mt19937 random(20261231);
  std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
  Loop scattered;
  for (int i = 0; i < 8000; ++i)
    scattered.push_back({coordinate(random), coordinate(random)});
  const std::clock_t start = std::clock();
  HxGeTessellator tessellator(HxGeTessellator::kEvenOdd);
  tessellator.addLoop(scattered);
  EXPECT_TRUE(tessellator.triangles().empty());
  EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 5.0);
  EXPECT_TRUE(tessellator.tooManyCrossings());
  EXPECT_GT(tessellator.crossings(), HxGeTessellator::kMostCrossings);

  tessellator.clear();
  tessellator.addLoop(scattered.data(), 50);
  EXPECT_FALSE(tessellator.triangles().empty());
  EXPECT_FALSE(tessellator.tooManyCrossings());
}

// Work that grew with the square of the points: a zigzag across a circle of 100,000 points,
// whose every edge crosses most others, gives up in time (it took 10 s); edges given many
// times over along a line through thousands of points are followed once (4,000 points took
// 3.7 s) and fill what they bound.
TEST(HxGeTessellator, LongEdgesOverManyPointsTakeBoundedWork)
{
  constexpr int kZigzag = 100000;
  Loop zigzag;
  for (int i = 0; i < kZigzag; ++i) {
    const double angle = 2 * M_PI * double(std::int64_t(i) * (kZigzag / 2 - 1) % kZigzag) / kZigzag;
    zigzag.push_back({std::cos(angle), std::sin(angle)});
  }
  constexpr int kBase = 4000;
  Loop base;
  for (int i = 0; i <= kBase; ++i)
    base.push_back({double(i), 0});
  base.push_back({kBase / 2.0, -1});
  std::vector<Loop> overBase{base};
  for (int i = 0; i < kBase / 3; ++i)
    overBase.push_back({{0, 0}, {double(kBase), 0}, {kBase / 2.0, 1.0 + i}});
  const struct
  {
    const char* what;
    std::vector<Loop> loops;
    bool gaveUp;
  } cases[] = {{"a zigzag across a circle", {zigzag}, true}, {"triangles on a base of many points", overBase, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HxGeTessellator tessellator(HxGeTessellator::kEvenOdd);
    for (const Loop& loop : c.loops)
      tessellator.addLoop(loop);
    const auto start = std::chrono::steady_clock::now();
    const auto triangles = tessellator.triangles();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(tessellator.tooManyCrossings(), c.gaveUp);
    EXPECT_EQ(triangles.empty(), c.gaveUp);
  }
}

// A star of many spikes, and a comb of many teeth along either axis, are triangulated in
// time about n log n, into n - 2 triangles (a sweep whose active edges are many took minutes).
TEST(HxGeTessellator, LargeOutlinesTriangulateInTime)
{
  constexpr int kCorners = 200000;
  Loop star;
  for (int k = 0; k < kCorners; ++k) {
    const double angle = 2 * M_PI * k / kCorners;
    const double radius = k % 2 ? 5.0 : 10.0;
    star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  Loop comb{{0, 0}, {2.0 * (kCorners / 4) - 1, 0}};
  for (int i = kCorners / 4 - 1; i >= 0; --i) {
    comb.insert(comb.end(), {{2.0 * i + 1, 100}, {2.0 * i, 100}});
    if (i > 0)
      comb.insert(comb.end(), {{2.0 * i, 1}, {2.0 * i - 1, 1}});
  }
  Loop turned;
  for (const HxGePoint2d& p : comb)
    turned.push_back({-p.y, p.x});
  for (const Loop* loop : {&star, &comb, &turned}) {
    const auto start = std::chrono::steady_clock::now();
    const Covered covered = cover(HxGeTessellator::kEvenOdd, {*loop});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(covered.triangles, loop->size() - 2);
    EXPECT_TRUE(covered.counterClockwise);
  }
}

} // namespace
