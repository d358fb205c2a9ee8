/*
 * Draws curves, circles, polygons and shells through the simplifier and examines what leaves by
 * its polyline and polygon outputs. One recorder keeps the polylines, a second adds the polygons,
 * so a test can tell an outline from a fill. Several tests walk a table of named cases and build a
 * fresh sink for each, so neither recordings nor settings carry over. Curved results are checked
 * by radius, area, deviation and end points, since their vertex count depends on the deviation.
 */
#include "gi/HxGiGeometrySimplifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <vector>

namespace {
// Keeps every polyline it is handed.
class RecordingSimplifier : public HxGiGeometrySimplifier
{
public:
  void polylineOut(int count, const HxGePoint3d* points) override { polylines.emplace_back(points, points + count); }
  std::vector<std::vector<HxGePoint3d>> polylines;
};

// Also keeps filled polygons apart from the outlines.
class FillingSimplifier : public RecordingSimplifier
{
public:
  void polygonOut(int count, const HxGePoint3d* points, const HxGeVector3d*) override
  {
    polygons.emplace_back(points, points + count);
  }
  std::vector<std::vector<HxGePoint3d>> polygons;
};

// Shoelace formula over x and y: positive when the corners run counterclockwise seen from +z,
// negative when clockwise. The square (0,0), (2,0), (2,2), (0,2) sums to 8 and gives 4. z is
// ignored, so this suits polygons in the xy plane.
double polygonArea(const std::vector<HxGePoint3d>& points)
{
  double twice = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const HxGePoint3d& p = points[i];
    const HxGePoint3d& q = points[(i + 1) % points.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return 0.5 * twice;
}

// The exact quarter of the unit circle in the xy plane.
HxGeNurbCurve3d quarterCircle()
{
  const std::vector<HxGePoint3d> points = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // The middle weight, cos 45 degrees, makes the rational quadratic an exact arc: at parameter 0.5
  // it gives x = y = 0.7071.
  const std::vector<double> weights = {1.0, std::sqrt(0.5), 1.0};
  // Three points and degree 2 need six knots; the triple ends make the curve start and end on its
  // outer points.
  const std::vector<double> knots = {0, 0, 0, 1, 1, 1};
  return HxGeNurbCurve3d(2, HxGeKnotVector(knots), points, weights);
}

// How far the middle of each chord lies inside the unit circle.
double largestSagitta(const std::vector<HxGePoint3d>& points)
{
  // Starts at 0, so a middle outside the circle does not count. One chord across the whole quarter
  // would give 1 - 0.7071 = 0.293.
  double largest = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const HxGePoint3d middle = points[i - 1] + (points[i] - points[i - 1]) * 0.5;
    largest = std::max(largest, 1.0 - (middle - HxGePoint3d(0, 0, 0)).length());
  }
  return largest;
}

TEST(HxGiGeometrySimplifier, NurbsCurvesKeepWithinTheDeviation)
{
  std::size_t previousCount = 0;
  // Must run from coarse to fine, as each count is compared with the one before.
  for (double deviation : {0.1, 0.01, 1e-4, 1e-6}) {
    SCOPED_TRACE(deviation);
    RecordingSimplifier sink;
    sink.setDeviation(deviation);
    sink.nurbsProc(quarterCircle());
    ASSERT_EQ(sink.polylines.size(), 1u);
    const std::vector<HxGePoint3d>& points = sink.polylines[0];
    EXPECT_LE(largestSagitta(points), deviation);
    EXPECT_TRUE(points.front().isEqualTo(HxGePoint3d(1, 0, 0)));
    EXPECT_TRUE(points.back().isEqualTo(HxGePoint3d(0, 1, 0)));
    EXPECT_GE(points.size(), previousCount) << "a finer deviation never gives fewer points";
    previousCount = points.size();
  }
  // Holds the count of the finest pass: at 1e-6 a chord may span about 0.0028 radians, so the
  // quarter needs over 550.
  EXPECT_GT(previousCount, 100u);
}

TEST(HxGiGeometrySimplifier, ShellFacesBecomeClosedOutlinesAndBadListsStopCleanly)
{
  const HxGePoint3d vertices[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const struct
  {
    const char* name;
    // A count, then that many vertex indices, repeated; a negative count marks a hole. INT_MIN is
    // a case of its own because its negation does not fit an int.
    std::vector<int> faceList;
    // One more than the vertices used, as the outline repeats its first point: 3 gives 4. Index 9
    // is unknown among four vertices, so two remain and give 3.
    std::vector<std::size_t> outlineSizes;
  } cases[] = {
      {"two faces", {3, 0, 1, 2, 4, 0, 1, 2, 3}, {4, 5}},
      {"a hole counts negative", {3, 0, 1, 2, -3, 1, 2, 3}, {4, 4}},
      {"unknown vertex dropped", {3, 0, 1, 9}, {3}},
      {"count past the end", {3, 0, 1, 2, 7, 0, 1}, {4}},
      {"negative count past the end", {-5, 0}, {}},
      {"lowest integer", {INT_MIN, 0}, {}},
      {"empty face", {0, 3, 0, 1, 2}, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSimplifier sink;
    // The length is that of the whole list, not the number of faces; it is the bound that a count
    // of 7 with two entries left runs past.
    sink.shellProc(4, vertices, static_cast<int>(c.faceList.size()), c.faceList.data(), nullptr, nullptr, nullptr);
    std::vector<std::size_t> sizes;
    for (const auto& outline : sink.polylines) {
      sizes.push_back(outline.size());
      EXPECT_TRUE(outline.front().isEqualTo(outline.back())) << "closed";
    }
    EXPECT_EQ(sizes, c.outlineSizes);
  }
  RecordingSimplifier sink;
  sink.shellProc(4, vertices, 4, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(sink.polylines.empty());
}

TEST(HxGiGeometrySimplifier, CirclesAndArcsFollowTheirCentreRadiusAndSweep)
{
  const HxGeVector3d z(0, 0, 1);
  const HxGePoint3d origin(0, 0, 0);
  const struct
  {
    const char* name;
    std::function<void(HxGiGeometrySimplifier&)> draw;
    HxGePoint3d center;
    double radius;
    // Left at the origin for the plain circle, whose start is not fixed. The start vector (0, 3,
    // 0) gives (0, 1, 0) at radius 1: only its direction counts.
    HxGePoint3d first, last;
  } cases[] = {
      {"circle", [&](auto& s) { s.circleProc(HxGePoint3d(1, 2, 0), 2.0, z, nullptr); }, {1, 2, 0}, 2.0, {}, {}},
      {"circle from a start vector",
       [&](auto& s) { s.circleProc2(origin, 1.0, z, HxGeVector3d(0, 3, 0), nullptr); },
       {0, 0, 0},
       1.0,
       {0, 1, 0},
       {0, 1, 0}},
      {"circle through three points",
       [&](auto& s) { s.circleProc(HxGePoint3d(3, 0, 0), HxGePoint3d(0, 3, 0), HxGePoint3d(-3, 0, 0), nullptr); },
       {0, 0, 0},
       3.0,
       {3, 0, 0},
       {3, 0, 0}},
      {"quarter arc",
       [&](auto& s) { s.circularArcProc(origin, 2.0, z, HxGeVector3d(1, 0, 0), M_PI / 2, s.kOpenArc, nullptr); },
       {0, 0, 0},
       2.0,
       {2, 0, 0},
       {0, 2, 0}},
      {"clockwise quarter arc",
       [&](auto& s) { s.circularArcProc(origin, 2.0, z, HxGeVector3d(1, 0, 0), -M_PI / 2, s.kOpenArc, nullptr); },
       {0, 0, 0},
       2.0,
       {2, 0, 0},
       {0, -2, 0}},
      {"arc through three points, the long way",
       [&](auto& s) {
         // From 0 degrees through 180 to 270: a counterclockwise sweep of 270 degrees, as the
         // direct quarter would miss the middle point.
         s.circularArcProc(HxGePoint3d(1, 0, 0), HxGePoint3d(-1, 0, 0), HxGePoint3d(0, -1, 0), s.kOpenArc, nullptr);
       },
       {0, 0, 0},
       1.0,
       {1, 0, 0},
       {0, -1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSimplifier sink;
    c.draw(sink);
    ASSERT_EQ(sink.polylines.size(), 1u);
    const std::vector<HxGePoint3d>& points = sink.polylines[0];
    ASSERT_GE(points.size(), 5u);
    for (const HxGePoint3d& p : points)
      EXPECT_NEAR((p - c.center).length(), c.radius, 1e-9);
    // Both ends at the origin stand for no expectation, and then only closure is checked; no case
    // may really start and end there.
    if (c.first != c.last || c.first != HxGePoint3d()) {
      EXPECT_TRUE(points.front().isEqualTo(c.first));
      EXPECT_TRUE(points.back().isEqualTo(c.last));
    } else
      EXPECT_TRUE(points.front().isEqualTo(points.back())) << "a circle closes";
  }
  // The arc through three points passes the middle one: the long way round here.
  RecordingSimplifier longWay;
  longWay.circularArcProc(HxGePoint3d(1, 0, 0), HxGePoint3d(-1, 0, 0), HxGePoint3d(0, -1, 0),
                          HxGiGeometrySimplifier::kOpenArc, nullptr);
  ASSERT_EQ(longWay.polylines.size(), 1u);
  // The short arc would also pass the radius and end checks; only the long way climbs over the top
  // at (0, 1).
  EXPECT_TRUE(std::any_of(longWay.polylines[0].begin(), longWay.polylines[0].end(),
                          [](const HxGePoint3d& p) { return p.y > 0.99; }));
}

TEST(HxGiGeometrySimplifier, DegenerateCirclesArcsAndLinesBecomeShortPolylines)
{
  const HxGeVector3d z(0, 0, 1);
  const HxGePoint3d c(1, 1, 0);
  const struct
  {
    const char* name;
    std::function<void(HxGiGeometrySimplifier&)> draw;
    // Compared point for point: a zero radius gives the centre twice, collinear points come back
    // in order and unclosed, an xline or ray is only the segment between its two points.
    std::vector<HxGePoint3d> points;
  } cases[] = {
      {"zero radius circle", [&](auto& s) { s.circleProc(c, 0.0, z, nullptr); }, {c, c}},
      {"zero radius arc",
       [&](auto& s) { s.circularArcProc(c, 0.0, z, HxGeVector3d(1, 0, 0), 1.0, s.kOpenArc, nullptr); },
       {c, c}},
      {"collinear circle",
       [&](auto& s) { s.circleProc(HxGePoint3d(0, 0, 0), HxGePoint3d(1, 0, 0), HxGePoint3d(2, 0, 0), nullptr); },
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
      {"xline", [&](auto& s) { s.xlineProc(c, HxGePoint3d(5, 1, 0)); }, {c, {5, 1, 0}}},
      {"ray", [&](auto& s) { s.rayProc(c, HxGePoint3d(1, 7, 0)); }, {c, {1, 7, 0}}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    RecordingSimplifier sink;
    k.draw(sink);
    ASSERT_EQ(sink.polylines.size(), 1u);
    ASSERT_EQ(sink.polylines[0].size(), k.points.size());
    for (std::size_t i = 0; i < k.points.size(); ++i)
      EXPECT_TRUE(sink.polylines[0][i].isEqualTo(k.points[i]));
  }
}

TEST(HxGiGeometrySimplifier, FillModesChooseBetweenOutlinesAndFilledPolygons)
{
  const HxGeVector3d z(0, 0, 1);
  const HxGePoint3d square[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  const struct
  {
    const char* name;
    // In the table a circle fills with both flags set and stays an outline with fill alone; a
    // polygon needs only fill.
    bool fill, circleArcFill;
    std::function<void(HxGiGeometrySimplifier&)> draw;
    std::size_t outlines, polygons;
    double area; // of the one polygon, when there is one
  } cases[] = {
      {"polygon outlined", false, false, [&](auto& s) { s.polygonProc(4, square, &z, nullptr); }, 1, 0, 0},
      {"polygon filled", true, false, [&](auto& s) { s.polygonProc(4, square, &z, nullptr); }, 0, 1, 4.0},
      {"extruded polygon outlined", true, false,
       [&](auto& s) {
         // With an extrusion even a filling sink gets outlines: seven and no polygon.
         const HxGeVector3d up(0, 0, 1);
         s.polygonProc(4, square, &z, &up);
       },
       2 + 5, 0, 0},
      {"circle without circle fill", true, false, [&](auto& s) { s.circleProc(HxGePoint3d(), 1.0, z, nullptr); }, 1, 0,
       0},
      {"circle filled", true, true, [&](auto& s) { s.circleProc(HxGePoint3d(), 1.0, z, nullptr); }, 0, 1, M_PI},
      {"open arc stays a line", true, true,
       [&](auto& s) { s.circularArcProc(HxGePoint3d(), 1.0, z, HxGeVector3d(1, 0, 0), M_PI, s.kOpenArc, nullptr); }, 1,
       0, 0},
      {"half sector", true, true,
       [&](auto& s) { s.circularArcProc(HxGePoint3d(), 1.0, z, HxGeVector3d(1, 0, 0), M_PI, s.kSectorArc, nullptr); },
       0, 1, M_PI / 2},
      {"quarter sector", true, true,
       [&](auto& s) {
         s.circularArcProc(HxGePoint3d(), 1.0, z, HxGeVector3d(1, 0, 0), M_PI / 2, s.kSectorArc, nullptr);
       },
       0, 1, M_PI / 4},
      {"quarter chord", true, true,
       [&](auto& s) {
         // The sector of pi/4 less the triangle of centre and arc ends, 0.5, leaves 0.285.
         s.circularArcProc(HxGePoint3d(), 1.0, z, HxGeVector3d(1, 0, 0), M_PI / 2, s.kChordArc, nullptr);
       },
       0, 1, M_PI / 4 - 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillingSimplifier sink;
    // Inscribed chords lose area: at 1e-5 a unit circle loses about 4e-5, well under the tolerance
    // of 1e-3.
    sink.setDeviation(1e-5);
    sink.setFillMode(c.fill);
    sink.setCircleArcFillMode(c.circleArcFill);
    c.draw(sink);
    EXPECT_EQ(sink.polylines.size(), c.outlines);
    ASSERT_EQ(sink.polygons.size(), c.polygons);
    if (c.polygons == 1) {
      EXPECT_NEAR(polygonArea(sink.polygons[0]), c.area, 1e-3);
    }
  }
}

TEST(HxGiGeometrySimplifier, FilledShellFacesBecomeTrianglesThatCoverThem)
{
  // An L of area 3 (concave), a square of area 4 with a unit hole, a bow tie whose halves
  // enclose 0.75 each, turning either way, and a unit square half outside the square of 4,
  // which as a hole takes away the half it covers (even-odd filled the half outside too).
  const HxGePoint3d vertices[] = {
      {0, 0, 0},   {2, 0, 0},   {2, 1, 0},     {1, 1, 0},     {1, 2, 0},     {0, 2, 0},     {3, 0, 0}, {5, 0, 0},
      {5, 2, 0},   {3, 2, 0},   {3.5, 0.5, 0}, {4.5, 0.5, 0}, {4.5, 1.5, 0}, {3.5, 1.5, 0}, {6, 0, 0}, {8, 2, 0},
      {8, 0.5, 0}, {6, 1.5, 0}, {4.5, 0.5, 0}, {5.5, 0.5, 0}, {5.5, 1.5, 0}, {4.5, 1.5, 0}};
  const struct
  {
    const char* name;
    std::vector<int> faceList;
    // A simple outline of n corners gives n - 2 triangles, 6 giving 4; a hole adds its corners and
    // 2, so 4 and 4 give 8.
    std::size_t polygons;
    // Signed: the triangles keep the turning of their face, hence -3 for the clockwise L. The
    // hole's own direction makes no difference.
    double area; // summed over the polygons
    // Accepts either sign of the sum; halves turned against each other would still fail, since
    // 0.75 - 0.75 is 0.
    bool eitherWay = false;
  } cases[] = {
      {"concave face", {6, 0, 1, 2, 3, 4, 5}, 4, 3.0},
      {"clockwise concave face", {6, 5, 4, 3, 2, 1, 0}, 4, -3.0},
      {"face with a hole is cut round it", {4, 6, 7, 8, 9, -4, 13, 12, 11, 10}, 8, 4.0 - 1.0},
      {"face with a hole given the same way round", {4, 6, 7, 8, 9, -4, 10, 11, 12, 13}, 8, 4.0 - 1.0},
      {"two faces", {3, 0, 1, 2, 4, 6, 7, 8, 9}, 1 + 2, 1.0 + 4.0},
      {"count past the end keeps the faces before it", {3, 0, 1, 2, 9, 0, 1}, 1, 1.0},
      // Each half a triangle with the corner where the sides cross.
      {"a bow tie, its halves turned alike", {4, 14, 15, 16, 17}, 2, 1.5, true},
      {"a hole across the outline: the outline less what it covers", {4, 6, 7, 8, 9, -4, 21, 20, 19, 18}, 6, 3.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillingSimplifier sink;
    sink.setFillMode(true);
    sink.shellProc(22, vertices, static_cast<int>(c.faceList.size()), c.faceList.data(), nullptr, nullptr, nullptr);
    EXPECT_TRUE(sink.polylines.empty());
    ASSERT_EQ(sink.polygons.size(), c.polygons);
    double area = 0.0;
    for (const auto& polygon : sink.polygons)
      area += polygonArea(polygon);
    EXPECT_NEAR(c.eitherWay ? std::fabs(area) : area, c.area, 1e-12);
  }
}

// A filled face of 200 corners round a circle, each nearly opposite the last, whose edges
// cross one another some twenty thousand times: too costly to cut, it goes out as its
// outline, and the sink counts it, where it went out as nothing.
TEST(HxGiGeometrySimplifier, AFilledShellFaceTooCostlyToCutGoesOutAsItsOutline)
{
  // Keep it a multiple of 4: the step of kCorners / 2 - 1 then shares no factor with it, and the
  // corners are all distinct.
  constexpr int kCorners = 200;
  std::vector<HxGePoint3d> vertices;
  // Braces make a list of one element, the face's count; parentheses would make 200 zeros.
  std::vector<int> faceList{kCorners};
  for (int i = 0; i < kCorners; ++i) {
    // Steps 99 places of 200 each time: corner 1 sits at 178.2 degrees, corner 2 at 356.4.
    const double angle = 2 * std::acos(-1.0) * double(i * (kCorners / 2 - 1) % kCorners) / kCorners;
    vertices.push_back({std::cos(angle), std::sin(angle), 0});
    faceList.push_back(i);
  }
  FillingSimplifier sink;
  sink.setFillMode(true);
  sink.shellProc(kCorners, vertices.data(), static_cast<int>(faceList.size()), faceList.data(), nullptr, nullptr,
                 nullptr);
  EXPECT_TRUE(sink.polygons.empty());
  ASSERT_EQ(sink.polylines.size(), 1u);
  EXPECT_EQ(sink.polylines[0].size(), std::size_t(kCorners) + 1) << "closed";
  EXPECT_EQ(sink.facesOutlined(), 1u);
}
} // namespace
