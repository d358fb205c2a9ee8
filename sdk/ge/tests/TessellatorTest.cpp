// The tessellator's triangles: the area they cover under each fill rule, their turn, and the
// loops it meets in faces drawn from files (bridged holes, touching and crossing edges).
#include "ge/HxGePoint2d.h"
#include "ge/HxGeTessellator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <random>
#include <cmath>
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

struct Covered
{
  double area = 0.0;
  bool counterClockwise = true;
  std::size_t triangles = 0;
};

Covered cover(HxGeTessellator::FillRule rule, const std::vector<Loop>& loops)
{
  HxGeTessellator tessellator(rule);
  std::vector<HxGePoint2d> points;
  for (const Loop& loop : loops) {
    tessellator.addLoop(loop);
    points.insert(points.end(), loop.begin(), loop.end());
  }
  Covered covered;
  for (const auto& t : tessellator.triangles()) {
    const HxGePoint2d &a = points.at(t[0]), &b = points.at(t[1]), &c = points.at(t[2]);
    const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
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
  const struct
  {
    const char* what;
    R::FillRule rule;
    std::vector<Loop> loops;
    double area;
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Covered covered = cover(c.rule, c.loops);
    EXPECT_NEAR(covered.area, c.area, 1e-9);
    EXPECT_TRUE(covered.counterClockwise);
  }
}

// Where edges cross, the corner there takes the nearest given point: a bow tie gives
// triangles of its points, turning counter-clockwise, and the crossing is counted.
TEST(HxGeTessellator, CrossingEdgesGiveTrianglesOfTheGivenPoints)
{
  HxGeTessellator tessellator(HxGeTessellator::kEvenOdd);
  const Loop bowtie{{0, 0}, {2, 2}, {2, 0.5}, {0, 1.5}};
  tessellator.addLoop(bowtie);
  const auto triangles = tessellator.triangles();
  EXPECT_EQ(tessellator.crossings(), 1u);
  EXPECT_FALSE(tessellator.tooManyCrossings());
  ASSERT_FALSE(triangles.empty());
  for (const auto& t : triangles) {
    const HxGePoint2d &a = bowtie.at(t[0]), &b = bowtie.at(t[1]), &c = bowtie.at(t[2]);
    EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0);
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
