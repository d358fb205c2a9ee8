// The area a viewport's clip outline encloses: its triangles tile what the contours wind round
// an odd number of times, and its outlines bound the same area by either fill rule; outlines
// that enclose nothing, run past their points or cross very often have a clear answer.
#include "lumiste/HxSkViewportClipArea.h"

#include "ge/tests/FilledArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Loops = std::vector<std::vector<HxGePoint2d>>;

HxSkViewportDesc outlined(const Loops& loops)
{
  HxSkViewportDesc place;
  place.upperRight = {20, 20};
  for (const auto& loop : loops) {
    place.contourCounts.push_back(std::int32_t(loop.size()));
    place.contourPoints.insert(place.contourPoints.end(), loop.begin(), loop.end());
  }
  return place;
}

double trianglesArea(const HxSkViewportClipArea& area)
{
  double sum = 0.0;
  for (const HxSkViewportClipArea::Triangle& t : area.triangles()) {
    const HxGePoint2d &a = area.points()[t[0]], &b = area.points()[t[1]], &c = area.points()[t[2]];
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
  }
  return sum;
}

Loops outlinesOf(const HxSkViewportClipArea& area)
{
  Loops loops;
  for (const auto& outline : area.outlines()) {
    loops.emplace_back();
    for (std::uint32_t corner : outline)
      loops.back().push_back(area.points()[corner]);
  }
  return loops;
}

std::vector<HxGePoint2d> square(double x0, double y0, double x1, double y1)
{
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

struct AreaCase
{
  const char* kind;
  Loops loops;
};

TEST(ViewportClipArea, TrianglesAndOutlinesHoldWhatTheOutlineWindsRoundAnOddNumberOfTimes)
{
  const AreaCase cases[] = {
      {"L", {{{3, 3}, {13, 3}, {13, 7}, {7, 7}, {7, 13}, {3, 13}}}},
      {"ring, hole the same way round", {square(3, 3, 13, 13), square(6, 6, 10, 10)}},
      {"ring, hole the other way round", {square(3, 3, 13, 13), {{6, 6}, {6, 10}, {10, 10}, {10, 6}}}},
      {"star", {{{8, 13.5}, {4.77, 3.55}, {13.23, 10.3}, {2.77, 10.3}, {11.23, 3.55}}}},
      {"bow tie", {{{3, 3}, {13, 13}, {13, 3}, {3, 13}}}},
      {"overlapping squares", {square(3, 3, 10, 10), square(6, 6, 13, 13)}},
      {"island in a hole", {square(0, 0, 12, 12), square(2, 2, 10, 10), square(4, 4, 8, 8)}},
      {"closed back to its first point", {{{3, 3}, {13, 3}, {13, 13}, {3, 13}, {3, 3}}}},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const HxSkViewportClipArea area(outlined(c.loops));
    EXPECT_FALSE(area.boxed());
    const double expected = hxge_test::filledArea(c.loops, HxGeTessellator::kEvenOdd);
    EXPECT_NEAR(trianglesArea(area), expected, 1e-6) << "the triangles tile the area once";
    const Loops outlines = outlinesOf(area);
    EXPECT_NEAR(hxge_test::filledArea(outlines, HxGeTessellator::kNonZero), expected, 1e-6);
    EXPECT_NEAR(hxge_test::filledArea(outlines, HxGeTessellator::kEvenOdd), expected, 1e-6);
  }
}

TEST(ViewportClipArea, AnOutlineThatEnclosesNothingShowsNothingAndNoneShowsTheRectangle)
{
  HxSkViewportDesc rectangle;
  rectangle.lowerLeft = {2, 3};
  rectangle.upperRight = {6, 5};
  const HxSkViewportClipArea whole(rectangle);
  EXPECT_NEAR(trianglesArea(whole), 8.0, 1e-9);
  EXPECT_TRUE(whole.contains({5.9, 4.9}));
  EXPECT_FALSE(whole.contains({6.1, 4}));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row
  {
    const char* kind;
    std::vector<std::int32_t> counts;
    std::vector<HxGePoint2d> points;
    double area;
  };
  const Row rows[] = {
      {"points on one line", {3}, {{0, 0}, {1, 1}, {2, 2}}, 0.0},
      {"a point that is no number", {4}, {{0, 0}, {4, 0}, {nan, 4}, {0, 4}}, 0.0},
      {"a contour of two points beside a square", {2, 4}, {{0, 0}, {9, 9}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0},
      {"counts past the points given", {4, 40}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {5, 5}, {6, 5}}, 4.0},
      {"a negative count", {-3, 4}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    HxSkViewportDesc place;
    place.upperRight = {10, 10};
    place.contourCounts = row.counts;
    place.contourPoints = row.points;
    const HxSkViewportClipArea area(place);
    EXPECT_EQ(area.empty(), row.area == 0.0);
    EXPECT_NEAR(trianglesArea(area), row.area, 1e-9);
    EXPECT_FALSE(area.contains({5, 5})) << "nothing outside the contours that enclose something";
  }
}

// A contour that runs to and fro across a square `passes` times each way: it crosses itself
// some passes squared times.
std::vector<HxGePoint2d> comb(int passes)
{
  std::vector<HxGePoint2d> points;
  const double step = 100.0 / passes;
  for (int i = 0; i < passes; ++i)
    points.emplace_back(i % 2 ? 100.0 : 0.0, i * step);
  for (int i = 0; i < passes; ++i)
    points.emplace_back(i * step, i % 2 ? 0.0 : 100.0);
  return points;
}

// An outline that crosses itself more often than the tessellator resolves clips to its box,
// found so before the tessellator spends its work on it; one just within is resolved.
TEST(ViewportClipArea, AnOutlineCrossingItselfTooOftenClipsToItsBox)
{
  const std::vector<HxGePoint2d> resolved = comb(60); // 3,600 crossings
  const HxSkViewportClipArea area(outlined({resolved}));
  EXPECT_FALSE(area.boxed());
  EXPECT_NEAR(trianglesArea(area), hxge_test::filledArea(Loops{resolved}, HxGeTessellator::kEvenOdd), 1e-6);

  const HxSkViewportClipArea boxed(outlined({comb(100)})); // 10,000 crossings
  EXPECT_TRUE(boxed.boxed());
  EXPECT_NEAR(trianglesArea(boxed), 100.0 * 100.0, 1e-6);
  ASSERT_EQ(boxed.outlines().size(), 1u);
  EXPECT_TRUE(boxed.contains({50, 50.05}));
  EXPECT_FALSE(boxed.contains({101, 50}));
}

} // namespace
