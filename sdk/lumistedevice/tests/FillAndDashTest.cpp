// Fills as triangles and dashes cut from lines, without a GL: what they cover, and that
// outlines and patterns too large to draw in time are left as they are.
#include "vectorizer/EntityPen.h"
#include "vectorizer/PolygonFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using lumistedevice::DisplayBatch;

// The area a polygon in the plane z = 0 encloses, by the shoelace formula.
double enclosedArea(const std::vector<HxGePoint3d>& outline)
{
  double twice = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const HxGePoint3d& a = outline[i];
    const HxGePoint3d& b = outline[(i + 1) % outline.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

double trianglesArea(const std::vector<HxGePoint3d>& corners)
{
  double area = 0;
  for (std::size_t t = 0; t + 2 < corners.size(); t += 3)
    area += ((corners[t + 1] - corners[t]).crossProduct(corners[t + 2] - corners[t])).length() / 2;
  return area;
}

std::vector<HxGePoint3d> starOutline(std::size_t corners)
{
  std::vector<HxGePoint3d> star;
  for (std::size_t k = 0; k < corners; ++k) {
    const double angle = 2 * std::acos(-1.0) * double(k) / double(corners);
    const double radius = k % 2 ? 5.0 : 10.0;
    star.push_back({radius * std::cos(angle), radius * std::sin(angle), 0});
  }
  return star;
}

// A ring drawn as one outline: round the outside, across to the hole, round the hole the
// other way and back, the bridge's ends repeated (66 corners for 32 a side).
std::vector<HxGePoint3d> bridgedRing(std::size_t side)
{
  std::vector<HxGePoint3d> ring;
  auto at = [&](double radius, std::size_t k) {
    const double angle = 2 * std::acos(-1.0) * double(k % side) / double(side);
    return HxGePoint3d(radius * std::cos(angle), radius * std::sin(angle), 0);
  };
  for (std::size_t k = 0; k <= side; ++k)
    ring.push_back(at(10.0, k));
  for (std::size_t k = 0; k <= side; ++k)
    ring.push_back(at(6.0, side - k));
  return ring;
}

TEST(FillAndDashTest, TrianglesCoverExactlyWhatTheOutlineEncloses)
{
  const std::vector<HxGePoint3d> ell{{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
  struct Case
  {
    const char* name;
    std::vector<HxGePoint3d> outline;
  };
  const Case cases[] = {
      {"a triangle", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}},
      {"an L", ell},
      {"an L the other way round", {ell.rbegin(), ell.rend()}},
      {"an L closed by its first point again",
       [&] {
         auto closed = ell;
         closed.push_back(ell.front());
         return closed;
       }()},
      {"a star of 24 corners", starOutline(24)},
      {"a star of 1000 corners", starOutline(1000)},
      {"a ring bridged to its hole", bridgedRing(32)},
      {"a star of 200000 corners", starOutline(200000)},
      {"a regular polygon of 100000 corners, convex",
       [] {
         std::vector<HxGePoint3d> round;
         for (int k = 0; k < 100000; ++k)
           round.push_back({std::cos(k * 2e-5 * std::acos(-1.0)), std::sin(k * 2e-5 * std::acos(-1.0)), 0});
         return round;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<HxGePoint3d> triangles = lumistedevice::fillTriangles(c.outline);
    EXPECT_EQ(triangles.size() % 3, 0u);
    EXPECT_NEAR(trianglesArea(triangles), enclosedArea(c.outline), 1e-6 * enclosedArea(c.outline));
  }
}

// An outline across itself fills what it encloses an odd number of times, with corners where
// its edges cross, in its own plane: the corners moved to the nearest given point gave slivers,
// and outlines that turn left at every corner but go round more than once were fans.
TEST(FillAndDashTest, AnOutlineAcrossItselfFillsWhatItEnclosesAnOddNumberOfTimes)
{
  constexpr double kPi = 3.14159265358979323846;
  // The corners of a five pointed star's middle, as far from it as the points are one.
  const double kInner = std::cos(0.4 * kPi) / std::cos(0.2 * kPi);
  const std::vector<HxGePoint3d> bowTie{{0, 0, 0}, {2, 2, 0}, {2, 0.5, 0}, {0, 1.5, 0}};
  const std::vector<HxGePoint3d> eight{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {1, 3, 0},
                                       {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {0, 2, 0}};
  // The same on the plane z = y, seen askew.
  const auto tilted = [](std::vector<HxGePoint3d> outline) {
    for (HxGePoint3d& p : outline)
      p.z = p.y;
    return outline;
  };
  const struct
  {
    const char* name;
    std::vector<HxGePoint3d> outline;
    double area;
  } cases[] = {
      {"a bow tie", bowTie, 1.5},
      {"an outline of eight corners across itself", eight, 7},
      {"a bow tie on a tilted plane", tilted(bowTie), 1.5 * std::sqrt(2.0)},
      {"a triangle gone round three times",
       {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}},
       2},
      {"a five pointed star",
       [] {
         std::vector<HxGePoint3d> star;
         for (int k = 0; k < 5; ++k)
           star.push_back({std::cos(0.5 * kPi + k * 0.8 * kPi), std::sin(0.5 * kPi + k * 0.8 * kPi), 0});
         return star;
       }(),
       5 * kInner * std::sin(0.2 * kPi) - 2.5 * kInner * kInner * std::sin(0.4 * kPi)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<HxGePoint3d> triangles = lumistedevice::fillTriangles(c.outline);
    EXPECT_NEAR(trianglesArea(triangles), c.area, 1e-9);
    for (const HxGePoint3d& p : triangles)
      EXPECT_NEAR(p.z, c.outline[0].z == 0 && c.outline[1].z == 0 ? 0.0 : p.y, 1e-12) << "off the outline's plane";
  }
}

// Outlines of no area fill nothing; huge concave ones, and ones whose edges cross too often
// (a zigzag across a circle), are left unfilled at once and said to be too costly.
TEST(FillAndDashTest, OutlinesOfNoAreaAndHugeConcaveOnesAreLeftUnfilledAtOnce)
{
  std::vector<HxGePoint3d> zigzag;
  for (int i = 0; i < 200; ++i) {
    const double angle = 2 * std::acos(-1.0) * double(i * 99 % 200) / 200;
    zigzag.push_back({std::cos(angle), std::sin(angle), 0});
  }
  const struct
  {
    const char* name;
    std::vector<HxGePoint3d> outline;
    bool tooCostly;
  } cases[] = {
      {"on one line", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, false},
      {"two corners", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, false},
      {"a star of 2^19 corners", starOutline(1 << 19), true},
      {"a zigzag across a circle", zigzag, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    bool tooCostly = !c.tooCostly;
    EXPECT_TRUE(lumistedevice::fillTriangles(c.outline, &tooCostly).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(tooCostly, c.tooCostly);
  }
}

// The triangles turn as the outline does, seen from its normal's side.
TEST(FillAndDashTest, TrianglesOfAConcaveOutlineTurnAsItDoes)
{
  for (const bool reversed : {false, true}) {
    std::vector<HxGePoint3d> ring = bridgedRing(32);
    if (reversed)
      std::reverse(ring.begin(), ring.end());
    const std::vector<HxGePoint3d> triangles = lumistedevice::fillTriangles(ring);
    ASSERT_FALSE(triangles.empty());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const double z = (triangles[t + 1] - triangles[t]).crossProduct(triangles[t + 2] - triangles[t]).z;
      EXPECT_EQ(z > 0, !reversed) << "triangle " << t / 3;
    }
  }
}

DisplayBatch lineAlongX(double length, std::size_t segments)
{
  DisplayBatch lines;
  lines.kind = DisplayBatch::kLines;
  for (std::size_t s = 0; s < segments; ++s) {
    lines.addPosition({length * double(s) / double(segments), 0, 0});
    lines.addPosition({length * double(s + 1) / double(segments), 0, 0});
  }
  return lines;
}

TEST(FillAndDashTest, DashesRunOnAcrossSegmentsAndTooFineAPatternStaysContinuous)
{
  lumistedevice::LinePen pen;
  pen.dashes = {3.0, -1.0, 0.0, -1.0}; // a dash, a gap, a dot, a gap: period 5
  std::vector<DisplayBatch> batches{lineAlongX(20.0, 7)};
  lumistedevice::applyPen(pen, {}, batches, 0);
  ASSERT_EQ(batches.size(), 2u) << "the lines, and the dots";
  // Dashes from 0, 5, 10 and 15 over 3 each, however the segments cut them.
  double drawn = 0;
  for (std::size_t v = 0; v + 1 < batches[0].vertexCount(); v += 2)
    drawn += std::abs(batches[0].positions[3 * v + 3] - batches[0].positions[3 * v]);
  EXPECT_NEAR(drawn, 12.0, 1e-5);
  ASSERT_EQ(batches[1].vertexCount(), 4u);
  for (std::size_t d = 0; d < 4; ++d)
    EXPECT_NEAR(batches[1].positions[3 * d], 4.0 + 5.0 * double(d), 1e-5);

  // A pattern of a millionth along a line of many segments: left whole, at once.
  pen.dashes = {1e-6, -1e-6};
  std::vector<DisplayBatch> dense{lineAlongX(1000.0, 100000)};
  const auto start = std::chrono::steady_clock::now();
  lumistedevice::applyPen(pen, {}, dense, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_EQ(dense.size(), 1u);
  EXPECT_EQ(dense[0].vertexCount(), 200000u);
}

} // namespace
