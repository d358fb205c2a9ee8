/*
 * Checks clipping in two layers: clip regions called directly with points, then clipper nodes in a
 * conveyor that pass what survives to a recording sink. The fixture wires a fresh clipper to the
 * sink; a test sets rectangles or depth limits, feeds primitives in and measures what was
 * recorded. Expected lengths and areas are plan measures worked out by hand, so they hold however
 * the result is split into pieces. The sink accumulates over calls, so a list is cleared before it
 * is measured again. Box queries take another path and answer with status flags instead of
 * geometry.
 */
#include "gi/HxGiInitialize.h"
#include "gi/HxGiOrthoClipperEx.h"
#include "gi/HxGiRegionClip.h"
#include "ge/HxGeBoundBlock3d.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {
// Records what reaches the end of the conveyor.
class RecordingGeometry : public HxGiConveyorGeometry
{
public:
  void polylineProc(int n, const HxGePoint3d* pts, const HxGeVector3d*, const HxGeVector3d*, int64_t) override
  {
    // Copies the points, so the record stays readable after the caller's array is gone.
    polylines.emplace_back(pts, pts + n);
  }
  void polygonProc(int n, const HxGePoint3d* pts, const HxGeVector3d*, const HxGeVector3d*) override
  {
    polygons.emplace_back(pts, pts + n);
  }
  void polypointProc(int n, const HxGePoint3d* pts, const HxCmEntityColor*, const HxCmTransparency*,
                     const HxGeVector3d*, const HxGeVector3d*, const int64_t*, int) override
  {
    // Points from successive calls run together in one flat list, so which call brought them is
    // not kept.
    points.insert(points.end(), pts, pts + n);
  }
  std::vector<std::vector<HxGePoint3d>> polylines;
  std::vector<std::vector<HxGePoint3d>> polygons;
  std::vector<HxGePoint3d> points;
};

// Shoelace formula over x and y, with the modulo closing the loop from the last point to the
// first. Height is ignored, so a tilted face counts with its plan area, and the absolute value
// makes the direction of the loop irrelevant. An empty polygon gives 0.
double area(const std::vector<HxGePoint3d>& polygon)
{
  double twice = 0.0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const HxGePoint3d& p = polygon[i];
    const HxGePoint3d& q = polygon[(i + 1) % polygon.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::fabs(twice) / 2.0;
}

// Adds unsigned areas, so the sum equals the covered area only while the pieces do not overlap.
double totalArea(const std::vector<std::vector<HxGePoint3d>>& polygons)
{
  double sum = 0.0;
  for (const auto& polygon : polygons)
    sum += area(polygon);
  return sum;
}

// Plan length, without z. Comparing i + 1 with the size keeps an empty polyline from wrapping the
// unsigned size below zero; a single point adds nothing.
double totalLength(const std::vector<std::vector<HxGePoint3d>>& polylines)
{
  double sum = 0.0;
  for (const auto& polyline : polylines)
    for (size_t i = 0; i + 1 < polyline.size(); ++i)
      sum += std::hypot(polyline[i + 1].x - polyline[i].x, polyline[i + 1].y - polyline[i].y);
  return sum;
}

// A 10 x 10 square with a 4 x 4 hole in its middle, as two loops.
HxGiClipRegion squareWithHole()
{
  // The sizes split the flat array: points 0 to 3 are the outer square, 4 to 7 the hole. Both
  // loops run counter-clockwise, so the hole comes from even-odd counting and not from opposite
  // winding.
  static const HxGePoint2d points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
  static const int sizes[] = {4, 4};
  return HxGiClipRegion(2, sizes, points);
}

TEST(HxGiClipRegion, ClipsPolylinesToTheRegionByTheEvenOddRule)
{
  const HxGiClipRegion region = squareWithHole();
  EXPECT_FALSE(region.isConvex());
  // A line across the whole square at y = 5 keeps 0..3 and 7..10.
  const auto parts = region.clipPolyline({{-5, 5, 0}, {15, 5, 0}});
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_NEAR(parts[0].front().x, 0.0, 1e-9);
  EXPECT_NEAR(parts[0].back().x, 3.0, 1e-9);
  EXPECT_NEAR(parts[1].front().x, 7.0, 1e-9);
  EXPECT_NEAR(parts[1].back().x, 10.0, 1e-9);
  // A bent polyline wholly outside is dropped; one wholly inside the ring stays one piece.
  EXPECT_TRUE(region.clipPolyline({{-1, -1, 0}, {-1, 20, 0}, {20, 20, 0}}).empty());
  // The path stays at y 1 to 2, below the hole that starts at y = 3. Three points out means the
  // corner neither splits the piece nor gets doubled.
  const auto inside = region.clipPolyline({{1, 1, 2}, {9, 1, 4}, {9, 2, 4}});
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].size(), 3u);
  // Heights are interpolated along a cut segment.
  const auto cut = region.clipPolyline({{-10, 1, 0}, {10, 1, 20}});
  ASSERT_EQ(cut.size(), 1u);
  // The cut at x = 0 lies halfway from -10 to 10, so z is halfway from 0 to 20.
  EXPECT_NEAR(cut[0].front().z, 10.0, 1e-9);
}

TEST(HxGiClipRegion, ClipsPolygonsToConvexAndHoledRegions)
{
  static const HxGePoint2d rect[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
  static const int four = 4;
  const HxGiClipRegion convex(1, &four, rect);
  EXPECT_TRUE(convex.isConvex());
  // A triangle poking out of the rectangle keeps its part inside as one polygon.
  const auto clipped = convex.clipPolygon({{5, -5, 0}, {15, 5, 0}, {5, 5, 0}});
  ASSERT_EQ(clipped.size(), 1u);
  // The slanted edge passes through the corner (10, 0). The parts below y = 0 and right of x = 10
  // are triangles of 5 * 5 / 2 = 12.5, which leaves a 5 x 5 square.
  EXPECT_NEAR(area(clipped[0]), 50.0 - 12.5 - 12.5, 1e-9);
  EXPECT_TRUE(convex.clipPolygon({{20, 20, 0}, {30, 20, 0}, {30, 30, 0}}).empty());

  // A square covering the holed square keeps the ring: 100 - 16.
  const HxGiClipRegion holed = squareWithHole();
  EXPECT_NEAR(totalArea(holed.clipPolygon({{-2, -2, 0}, {12, -2, 0}, {12, 12, 0}, {-2, 12, 0}})), 84.0, 1e-9);
  // A diagonal strip's clipped area matches the region it crosses.
  EXPECT_NEAR(totalArea(holed.clipPolygon({{0, 0, 0}, {5, 0, 0}, {5, 10, 0}, {0, 10, 0}})), 50.0 - 8.0, 1e-9);
  // A tilted plane keeps its heights on the pieces.
  for (const auto& piece : holed.clipPolygon({{-1, -1, -1}, {11, -1, -1}, {11, 11, 11}, {-1, 11, 11}}))
    for (const HxGePoint3d& p : piece)
      EXPECT_NEAR(p.z, p.y, 1e-9);
}

class OrthoClipperTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hxgiInitialize();
    m_clipper = HxGiOrthoClipperEx::createObject();
    m_clipper->output().setDestGeometry(m_sink);
  }
  void TearDown() override
  {
    // Lets go of the clipper while the library is still initialised; SetUp does the same steps in
    // the opposite order.
    m_clipper = HxGiOrthoClipperExPtr();
    hxgiUninitialize();
  }
  // Adds one rectangular stage on top of those already pushed. The counts have to agree: one loop,
  // its size four, and four points in total.
  void pushRect(double x0, double y0, double x1, double y1)
  {
    const HxGePoint2d corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const int four = 4;
    m_clipper->pushClipStage(1, &four, 4, corners, nullptr, 0);
  }

  RecordingGeometry m_sink;
  HxGiOrthoClipperExPtr m_clipper;
};

TEST_F(OrthoClipperTest, KeepsWhatIsInsideEveryStageAndPassesAllWhenOff)
{
  const HxGePoint3d line[] = {{-10, 1, 0}, {20, 1, 0}};
  m_clipper->polylineProc(2, line, nullptr, nullptr, -1);
  ASSERT_EQ(m_sink.polylines.size(), 1u);
  EXPECT_NEAR(totalLength(m_sink.polylines), 30.0, 1e-9);

  pushRect(0, 0, 10, 10);
  // The two stages overlap in x 5 to 10 and y 0 to 5, so the line at y = 1 keeps 5 units and the
  // large square keeps 25.
  pushRect(5, -5, 15, 5);
  m_sink.polylines.clear();
  m_clipper->polylineProc(2, line, nullptr, nullptr, -1);
  EXPECT_NEAR(totalLength(m_sink.polylines), 5.0, 1e-9);

  const HxGePoint3d square[] = {{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}};
  m_clipper->polygonProc(4, square, nullptr, nullptr);
  EXPECT_NEAR(totalArea(m_sink.polygons), 25.0, 1e-9);

  // The first dot is inside both rectangles; the other two are inside the first one only.
  const HxGePoint3d dots[] = {{6, 1, 0}, {1, 1, 0}, {6, 8, 0}};
  m_clipper->polypointProc(3, dots, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(m_sink.points.size(), 1u);
  EXPECT_EQ(m_sink.points[0].x, 6.0);

  m_clipper->disable();
  // Without this the 25 recorded above would be added to the 40 x 40 = 1600 expected now.
  m_sink.polygons.clear();
  m_clipper->polygonProc(4, square, nullptr, nullptr);
  EXPECT_NEAR(totalArea(m_sink.polygons), 1600.0, 1e-9);
}

TEST_F(OrthoClipperTest, LinksIntoAConveyorAndRefusesTooFewPoints)
{
  // An upstream output linked to the clipper's input sends its primitives through it.
  HxGiOrthoClipperExPtr upstream = HxGiOrthoClipperEx::createObject();
  // The upstream clipper has no stages, so the line leaves it at its full length of 3, and the cut
  // to 1 is the work of m_clipper.
  m_clipper->input().addSourceNode(upstream->output());
  pushRect(0, 0, 1, 1);
  const HxGePoint3d line[] = {{-1, 0.5, 0}, {2, 0.5, 0}};
  upstream->polylineProc(2, line, nullptr, nullptr, -1);
  EXPECT_NEAR(totalLength(m_sink.polylines), 1.0, 1e-9);
  m_clipper->input().removeSourceNode(upstream->output());
  upstream->polylineProc(2, line, nullptr, nullptr, -1);
  // The count stays at one because the unlinked upstream no longer reaches the sink.
  EXPECT_EQ(m_sink.polylines.size(), 1u);

  const HxGePoint2d two[] = {{0, 0}, {1, 1}};
  const int four = 4;
  // Two points are offered for a loop said to have four. The push has to throw and leave the stage
  // pushed earlier as the only one.
  EXPECT_THROW(m_clipper->pushClipStage(1, &four, 2, two, nullptr, 0), HxError);
  EXPECT_EQ(m_clipper->numClipStages(), 1);
}

TEST_F(OrthoClipperTest, TellsWhatItsStagesWouldCutOfABox)
{
  pushRect(0, 0, 10, 10);
  pushRect(5, -5, 15, 5);
  // What survives both stages is x 5 to 10, y 0 to 5, and each box is judged against that: y 1 to
  // 8 crosses y = 5, while x 1 to 4 misses it. The two lines are boxes without extent in y, which
  // still have to be told apart by position.
  const struct
  {
    const char* name;
    HxGePoint3d min, max;
    uint32_t status;
  } cases[] = {
      {"inside both", {6, 1, -3}, {9, 4, 3}, 0},
      {"across the second's edge", {6, 1, 0}, {9, 8, 0}, HxGiConveyorGeometry::kBoundaryPartiallyClipped},
      {"inside the first only", {1, 6, 0}, {4, 9, 0}, HxGiConveyorGeometry::kBoundaryFullyClipped},
      {"around both", {-20, -20, 0}, {20, 20, 0}, HxGiConveyorGeometry::kBoundaryPartiallyClipped},
      {"a line inside", {6, 2, 0}, {9, 2, 0}, 0},
      {"a line outside", {20, 2, 0}, {30, 2, 0}, HxGiConveyorGeometry::kBoundaryFullyClipped},
  };
  for (const auto& c : cases) {
    // Starts at zero for each case, so flags from the previous box cannot pass for this one's.
    uint32_t status = 0;
    m_clipper->conveyorBoundaryInfo(HxGeBoundBlock3d(c.min, c.max), status);
    EXPECT_EQ(status, c.status) << c.name;
  }
  // Switched off, the stage cuts nothing.
  m_clipper->disable();
  uint32_t status = 0;
  m_clipper->conveyorBoundaryInfo(HxGeBoundBlock3d({20, 20, 0}, {30, 30, 0}), status);
  EXPECT_EQ(status, 0u);
}

TEST_F(OrthoClipperTest, CutsInDepthBetweenItsZLimits)
{
  // Depth limits alone clip, without any boundary in the plane.
  m_clipper->setZLimits(true, -1.0, true, 2.0);
  // Here z = x - 3, so the limits -1 and 2 fall at x = 2 and x = 5. The middle vertex lies exactly
  // on the upper limit and must end the run once, without a doubled point.
  const HxGePoint3d through[] = {{0, 0, -3}, {5, 0, 2}, {10, 0, 7}};
  m_clipper->polylineProc(3, through, nullptr, nullptr, -1);
  ASSERT_EQ(m_sink.polylines.size(), 1u);
  const std::vector<HxGePoint3d>& kept = m_sink.polylines[0];
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_NEAR(kept.front().x, 2.0, 1e-9);
  EXPECT_NEAR(kept.front().z, -1.0, 1e-9);
  EXPECT_NEAR(kept.back().x, 5.0, 1e-9);
  EXPECT_NEAR(kept.back().z, 2.0, 1e-9);

  // A line that leaves the limits and comes back is two runs.
  m_sink.polylines.clear();
  // The line passes z = 2 at x = 0.5 and again at x = 1.5, so each run is 0.5 long in plan.
  const HxGePoint3d outAndBack[] = {{0, 0, 0}, {1, 0, 4}, {2, 0, 0}};
  m_clipper->polylineProc(3, outAndBack, nullptr, nullptr, -1);
  EXPECT_EQ(m_sink.polylines.size(), 2u);
  EXPECT_NEAR(totalLength(m_sink.polylines), 1.0, 1e-9);

  // A face tilted through the back limit keeps the part in front of it: x from 0 to 3 of 10.
  const HxGePoint3d tilted[] = {{0, 0, -4}, {10, 0, 6}, {10, 10, 6}, {0, 10, -4}};
  // Replaces both earlier limits. The lower one is off, so its 0.0 must not count: together with
  // the upper limit of -1 it would leave nothing. With z = x - 4, z <= -1 means x <= 3.
  m_clipper->setZLimits(false, 0.0, true, -1.0);
  m_clipper->polygonProc(4, tilted, nullptr, nullptr);
  EXPECT_NEAR(totalArea(m_sink.polygons), 30.0, 1e-9);

  const HxGePoint3d dots[] = {{1, 1, -2}, {1, 1, 0}};
  m_clipper->polypointProc(2, dots, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(m_sink.points.size(), 1u);
  EXPECT_EQ(m_sink.points[0].z, -2.0);

  // The limits combine with the boundaries, and a box is judged in depth too.
  m_clipper->setZLimits(true, -1.0, true, 1.0);
  pushRect(0, 0, 10, 10);
  // Missing either the depth range or the rectangle is enough to be fully clipped; a status of 0
  // needs the box inside both.
  const struct
  {
    const char* name;
    HxGePoint3d min, max;
    uint32_t status;
  } cases[] = {
      {"within both", {1, 1, -0.5}, {2, 2, 0.5}, 0},
      {"behind", {1, 1, -5}, {2, 2, -2}, HxGiConveyorGeometry::kBoundaryFullyClipped},
      {"in front", {1, 1, 2}, {2, 2, 3}, HxGiConveyorGeometry::kBoundaryFullyClipped},
      {"across the front", {1, 1, 0}, {2, 2, 3}, HxGiConveyorGeometry::kBoundaryPartiallyClipped},
      {"within in depth, outside in the plane", {20, 1, 0}, {30, 2, 0}, HxGiConveyorGeometry::kBoundaryFullyClipped},
  };
  for (const auto& c : cases) {
    uint32_t status = 0;
    m_clipper->conveyorBoundaryInfo(HxGeBoundBlock3d(c.min, c.max), status);
    EXPECT_EQ(status, c.status) << c.name;
  }

  // Cleared, only the boundary clips.
  m_clipper->clearZLimits();
  m_sink.polylines.clear();
  // Runs far beyond the former limits at both ends, so a limit still in force would move the first
  // point away from z = -50.
  const HxGePoint3d deep[] = {{1, 1, -50}, {2, 2, 50}};
  m_clipper->polylineProc(2, deep, nullptr, nullptr, -1);
  ASSERT_EQ(m_sink.polylines.size(), 1u);
  EXPECT_EQ(m_sink.polylines[0].front().z, -50.0);
}

TEST_F(OrthoClipperTest, AsksItsDestinationAboutWhatItKeepsWhole)
{
  HxGiOrthoClipperExPtr downstream = HxGiOrthoClipperEx::createObject();
  m_clipper->output().setDestGeometry(*downstream);
  pushRect(0, 0, 10, 10);
  const HxGePoint2d corners[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const int four = 4;
  downstream->pushClipStage(1, &four, 4, corners, nullptr, 0);
  uint32_t status = 0;
  // The box lies inside the 10 x 10 stage of m_clipper but outside the 4 x 4 one downstream, so
  // the full-clip flag can only come from passing the question on.
  m_clipper->conveyorBoundaryInfo(HxGeBoundBlock3d({5, 5, 0}, {6, 6, 0}), status);
  EXPECT_EQ(status, uint32_t(HxGiConveyorGeometry::kBoundaryFullyClipped));
}
} // namespace
