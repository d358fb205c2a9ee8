// The polygon clipper's four operations, read back as areas.
#include "ge/HxGeGpc.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

gpc_polygon polygonOf(const std::vector<std::vector<gpc_vertex>>& contours)
{
  gpc_polygon polygon{0, nullptr, nullptr};
  for (const std::vector<gpc_vertex>& contour : contours) {
    std::vector<gpc_vertex> copy = contour;
    const gpc_vertex_list list{int(copy.size()), copy.data()};
    gpc_add_contour(&polygon, &list, 0);
  }
  return polygon;
}

std::vector<gpc_vertex> square(double x0, double y0, double x1, double y1)
{
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

double area(const gpc_polygon& polygon)
{
  double sum = 0.0;
  for (int c = 0; c < polygon.num_contours; ++c) {
    const gpc_vertex_list& contour = polygon.contour[c];
    double twice = 0.0;
    for (int i = 0; i < contour.num_vertices; ++i) {
      const gpc_vertex& p = contour.vertex[i];
      const gpc_vertex& q = contour.vertex[(i + 1) % contour.num_vertices];
      twice += p.x * q.y - q.x * p.y;
    }
    // Outer contours run counter-clockwise, holes clockwise: signed, their areas add up.
    EXPECT_EQ(twice < 0.0, polygon.hole[c] != 0) << "contour " << c;
    sum += twice / 2.0;
  }
  return sum;
}

TEST(Gpc, EachOperationCoversWhatItsRuleKeepsOfTwoOverlappingPolygons)
{
  const struct
  {
    gpc_op op;
    double area;
  } cases[] = {{GPC_DIFF, 3.0}, {GPC_INT, 1.0}, {GPC_XOR, 6.0}, {GPC_UNION, 7.0}};
  for (const auto& c : cases) {
    gpc_polygon a = polygonOf({square(0, 0, 2, 2)});
    gpc_polygon b = polygonOf({square(1, 1, 3, 3)});
    gpc_polygon result{0, nullptr, nullptr};
    gpc_polygon_clip(c.op, &a, &b, &result);
    EXPECT_NEAR(area(result), c.area, 1e-9) << int(c.op);
    gpc_free_polygon(&a);
    gpc_free_polygon(&b);
    gpc_free_polygon(&result);
    EXPECT_EQ(result.num_contours, 0);
    EXPECT_EQ(result.contour, nullptr);
  }
}

TEST(Gpc, ContoursOfOnePolygonFillByTheEvenOddRuleAndTheResultMayBeAnOperand)
{
  // A square with a square hole, united with a bar through the hole.
  gpc_polygon framed = polygonOf({square(0, 0, 4, 4), square(1, 1, 3, 3)});
  gpc_polygon bar = polygonOf({square(-1, 1.5, 5, 2.5)});
  gpc_polygon_clip(GPC_UNION, &framed, &bar, &framed);
  EXPECT_NEAR(area(framed), 12.0 + 2.0 * 1.0 + 2.0, 1e-9);
  gpc_polygon nothing{0, nullptr, nullptr};
  gpc_polygon_clip(GPC_INT, &framed, &nothing, &framed);
  EXPECT_EQ(framed.num_contours, 0);
  gpc_free_polygon(&framed);
  gpc_free_polygon(&bar);
}

// A star of n points about the origin, each edge jumping to the point `jump` on: its edges
// cross some n * (jump - 1) times.
std::vector<gpc_vertex> star(int n, int jump)
{
  std::vector<gpc_vertex> points;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * double((std::int64_t(i) * jump) % n) / double(n);
    points.push_back({100.0 * std::cos(a), 100.0 * std::sin(a)});
  }
  return points;
}

double seconds(std::chrono::steady_clock::time_point since)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Self-crossing outlines are clipped in time that grows with their edges and crossings: a
// star of 1,001 points (half a million crossings took the slab sweep 20 GB) is united whole
// by the even-odd rule; past the crossings' budget the result is the box of what the union
// may cover, at once, and says so.
TEST(Gpc, SelfCrossingStarsAreClippedInGoodTimeOrGiveTheirBox)
{
  const struct
  {
    int points, jump;
    bool whole;
  } cases[] = {{11, 4, true}, {1001, 100, true}, {1001, 499, false}, {20000, 9999, false}};
  for (const auto& c : cases) {
    gpc_polygon outline = polygonOf({star(c.points, c.jump)});
    gpc_polygon square = polygonOf({{{200, 0}, {210, 0}, {210, 10}, {200, 10}}});
    gpc_polygon united{0, nullptr, nullptr};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(gpc_polygon_clip_within_budget(GPC_UNION, &outline, &square, &united), c.whole) << c.points;
    EXPECT_LT(seconds(start), 2.0) << c.points;
    if (c.whole) {
      // The even-odd star covers less than its circle and more than the square alone.
      EXPECT_GT(area(united), 100.0);
      EXPECT_LT(area(united), M_PI * 100.0 * 100.0 + 100.0);
    } else {
      ASSERT_EQ(united.num_contours, 1) << c.points;
      EXPECT_NEAR(area(united), 310.0 * 200.0, 1.0) << c.points;
    }
    for (gpc_polygon* p : {&outline, &square, &united})
      gpc_free_polygon(p);
  }
}

// Vertices that are not finite are left out of the clip; many contours added one at a time
// keep every one of them.
TEST(Gpc, NonFiniteVerticesAreLeftOutAndManyContoursAreKept)
{
  gpc_polygon odd = polygonOf({{{0, 0}, {2, 0}, {NAN, 1}, {2, 2}, {INFINITY, 5}, {0, 2}}});
  gpc_polygon nothing{0, nullptr, nullptr};
  gpc_polygon out{0, nullptr, nullptr};
  gpc_polygon_clip(GPC_UNION, &odd, &nothing, &out);
  EXPECT_NEAR(area(out), 4.0, 1e-9);
  gpc_free_polygon(&out);
  gpc_free_polygon(&odd);

  std::vector<std::vector<gpc_vertex>> many;
  for (int i = 0; i < 5000; ++i)
    many.push_back(square(3.0 * i, 0, 3.0 * i + 1, 1));
  gpc_polygon squares = polygonOf(many);
  ASSERT_EQ(squares.num_contours, 5000);
  EXPECT_EQ(squares.contour[4999].vertex[2].x, 3.0 * 4999 + 1);
  gpc_polygon_clip(GPC_UNION, &squares, &nothing, &squares);
  EXPECT_NEAR(area(squares), 5000.0, 1e-6);
  gpc_free_polygon(&squares);
}

// A polygon of `count` vertices on a circle, at whole units as the export's device units
// place them (runs of them on one line), traced `turns` times. Traced three times, Clipper
// took 2 s to join its overlapping edges at this size, more at others.
std::vector<gpc_vertex> tracedPolygon(int count, int turns)
{
  std::vector<gpc_vertex> points;
  for (int i = 0; i < count * turns; ++i) {
    const double a = 2.0 * M_PI * double(i % count) / double(count);
    points.push_back({std::round(1879.5 * std::cos(a) + 0.3), std::round(1879.5 * std::sin(a) + 0.6)});
  }
  return points;
}

double shoelaceArea(const std::vector<gpc_vertex>& points)
{
  double twice = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i)
    twice += points[i].x * points[(i + 1) % points.size()].y - points[(i + 1) % points.size()].x * points[i].y;
  return twice / 2.0;
}

// A comb of `teeth` teeth a unit wide, a unit apart and 100 long, on a bar along x; `turned`
// lays it along y, its teeth pointing along x.
std::vector<gpc_vertex> comb(int teeth, bool turned)
{
  std::vector<gpc_vertex> points = {{-1, -1}, {2.0 * teeth, -1}};
  for (int i = teeth - 1; i >= 0; --i)
    for (const gpc_vertex& p : {gpc_vertex{2.0 * i + 1, 0}, {2.0 * i + 1, 100}, {2.0 * i, 100}, {2.0 * i, 0}})
      points.push_back(p);
  if (turned)
    for (gpc_vertex& p : points)
      std::swap(p.x, p.y);
  return points;
}

// A chain of `count` diamonds along x, each touching the next at a corner, as one outline.
std::vector<gpc_vertex> diamonds(int count)
{
  std::vector<gpc_vertex> points;
  for (int i = 0; i < count; ++i)
    points.insert(points.end(), {{2.0 * i, 0}, {2.0 * i + 1, 1}});
  for (int i = count - 1; i >= 0; --i)
    points.insert(points.end(), {{2.0 * i + 2, 0}, {2.0 * i + 1, -1}});
  return points;
}

// What drives Clipper's time is more than crossings: edges that overlap along a line (an
// outline that runs over itself: a circle traced three times took 24 s), and edges side by
// side along its sweep (a comb of 20,000 teeth that crosses nothing took 14 s, a chain of
// touching diamonds 2.4 s). Overlapping stretches cancel in pairs under the even-odd rule and
// the sweep runs along the axis where fewer edges lie side by side: each is clipped whole, in
// good time, to the area its rule gives.
TEST(Gpc, OutlinesThatRunOverThemselvesOrLieSideBySideAreClippedWholeInGoodTime)
{
  std::vector<std::vector<gpc_vertex>> grid;
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j)
      grid.push_back(square(i, j, i + 1, j + 1));
  // Back and forth along one line, over stretches of different lengths, then round a square.
  const std::vector<gpc_vertex> spur = {{0, 0}, {10, 0}, {3, 0}, {7, 0}, {0, 0}, {0, -10}, {10, -10}, {10, 0}};
  const double polygon2222 = shoelaceArea(tracedPolygon(2222, 1));
  const double polygon33333 = 0.5 * 33333 * 100.0 * 100.0 * std::sin(2.0 * M_PI / 33333);
  const struct
  {
    const char* name;
    std::vector<std::vector<gpc_vertex>> contours;
    double area;
  } cases[] = {
      {"a circle traced 3 times", {tracedPolygon(2222, 3)}, polygon2222},
      {"a circle traced twice", {tracedPolygon(2222, 2)}, 0.0},
      {"a star of 99,999 points, every third", {star(99999, 3)}, polygon33333},
      {"a grid of squares sharing their sides", grid, 200.0 * 200.0},
      {"a spur along a side", {spur}, 100.0},
      {"a comb of 20,000 teeth", {comb(20000, false)}, 20000.0 * 100.0 + 40000.0},
      {"a comb of 20,000 teeth along y", {comb(20000, true)}, 20000.0 * 100.0 + 40000.0},
      {"a chain of 20,000 diamonds", {diamonds(20000)}, 40000.0},
  };
  for (const auto& c : cases) {
    gpc_polygon outline = polygonOf(c.contours);
    gpc_polygon nothing{0, nullptr, nullptr};
    gpc_polygon united{0, nullptr, nullptr};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(gpc_polygon_clip_within_budget(GPC_UNION, &nothing, &outline, &united)) << c.name;
    EXPECT_LT(seconds(start), 1.0) << c.name;
    EXPECT_NEAR(area(united), c.area, 1e-6 * std::max(1.0, c.area)) << c.name;
    gpc_free_polygon(&outline);
    gpc_free_polygon(&united);
  }
}

// Clips that share a budget spend it in turn: each within one clip's budget and what the
// others left, past which it gives its box and spends nothing.
TEST(Gpc, ClipsThatShareABudgetSpendItInTurn)
{
  // Some 100,000 crossings each.
  gpc_budget shared{250'000, 100'000'000};
  std::vector<bool> whole;
  std::vector<std::size_t> left;
  for (int k = 0; k < 4; ++k) {
    gpc_polygon outline = polygonOf({star(1001, 100)});
    gpc_polygon nothing{0, nullptr, nullptr};
    gpc_polygon united{0, nullptr, nullptr};
    whole.push_back(gpc_polygon_clip_within_budget(GPC_UNION, &nothing, &outline, &united, &shared));
    EXPECT_EQ(united.num_contours == 1, !whole.back()) << k;
    left.push_back(shared.crossings);
    gpc_free_polygon(&outline);
    gpc_free_polygon(&united);
  }
  EXPECT_EQ(whole, (std::vector<bool>{true, true, false, false}));
  // The star's n * (jump - 1) crossings, and a few more where its rounded edges meet.
  const std::size_t each = 250'000u - left[0];
  EXPECT_GE(each, 99'099u);
  EXPECT_LT(each, 99'200u);
  EXPECT_EQ(left, (std::vector<std::size_t>{left[0], left[0] - each, left[0] - each, left[0] - each}));
  EXPECT_LT(shared.pairs, 100'000'000u);
  // A budget larger than one clip's lends no clip more than its own.
  gpc_budget large{10'000'000, 10'000'000'000};
  gpc_polygon outline = polygonOf({star(1001, 499)});
  gpc_polygon nothing{0, nullptr, nullptr};
  gpc_polygon united{0, nullptr, nullptr};
  EXPECT_FALSE(gpc_polygon_clip_within_budget(GPC_UNION, &nothing, &outline, &united, &large));
  EXPECT_EQ(large.crossings, 10'000'000u);
  gpc_free_polygon(&outline);
  gpc_free_polygon(&united);
}

} // namespace
