// Intersection lines and collision records of boxes made of triangles, and the triangle
// tests below them.
#include <gtest/gtest.h>

#include <cmath>

#include "intersections/HxGiCollisionDetector.h"
#include "intersections/HxGiTriangleTests.h"
#include "kit/HxError.h"

namespace {

const HxGeExtents3d kWorld({-4, -4, -4}, {4, 4, 4});

// A container with the twelve triangles of an axis-aligned box.
int64_t addBox(HxGiIntersectionsCalculator& calc, const HxGePoint3d& lo, const HxGePoint3d& hi)
{
  auto c = [&](int i) { return HxGePoint3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z); };
  const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  const int64_t box = calc.appendTriangleContainer();
  for (const auto& q : quads) {
    calc.addTriangleToContainer(box, c(q[0]), c(q[1]), c(q[2]));
    calc.addTriangleToContainer(box, c(q[0]), c(q[2]), c(q[3]));
  }
  return box;
}

// The containers the detector found, in the order it lists them.
std::vector<int64_t> collisions(const HxGiCollisionDetector& detector)
{
  HxList<int64_t> found;
  detector.getCollisions(found);
  return std::vector<int64_t>(found.begin(), found.end());
}

TEST(CollisionDetector, BoxesReportOnePairWhenTheyMeet)
{
  const struct
  {
    HxGePoint3d lo, hi;
    std::vector<int64_t> expected;
  } cases[] = {
      {{0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, {1}},      // overlapping
      {{3, 3, 3}, {4, 4, 4}, {}},                   // apart
      {{1, 0, 0}, {2, 1, 1}, {1}},                  // sharing a face: touching counts
      {{0.25, 0.25, 0.25}, {0.75, 0.75, 0.75}, {}}, // inside, no surface meets
  };
  for (const auto& c : cases) {
    HxGiCollisionDetector detector;
    detector.m_options = HxGiCollisionDetector::kRecordDistances;
    detector.initializeCalculations(kWorld, 2);
    const int64_t a = addBox(detector, {0, 0, 0}, {1, 1, 1});
    const int64_t b = addBox(detector, c.lo, c.hi);
    detector.addContainerToBeTested(a); // a container never collides with itself
    detector.addContainerToBeTested(b);
    detector.processTrianglesIntoSpaceTree(b, false);
    detector.detectCollisions(a, HxGeExtents3d());
    EXPECT_EQ(collisions(detector), c.expected) << c.lo.x;
    double distance = 1;
    EXPECT_EQ(detector.getCollisionDistance(b, distance), !c.expected.empty());
    EXPECT_LE(distance, 0.0) << "the negated depth";
    EXPECT_FALSE(detector.getCollisionDistance(7, distance));
    EXPECT_EQ(distance, 0.0);
  }
}

// One triangle each, the second placed first; the options and clearance of the case.
struct Pair
{
  HxGePoint3d a[3], b[3];
};
std::vector<int64_t> collide(const Pair& pair, uint8_t options, double clearance, double* distance = nullptr)
{
  HxGiCollisionDetector detector;
  detector.m_options = options;
  detector.m_clearanceDistance = clearance;
  detector.initializeCalculations(kWorld, 2);
  const int64_t a = detector.appendTriangleContainer(), b = detector.appendTriangleContainer();
  detector.addTriangleToContainer(a, pair.a[0], pair.a[1], pair.a[2]);
  detector.addTriangleToContainer(b, pair.b[0], pair.b[1], pair.b[2]);
  detector.addContainerToBeTested(b);
  detector.processTrianglesIntoSpaceTree(b, false);
  detector.detectCollisions(a, HxGeExtents3d());
  if (distance)
    detector.getCollisionDistance(b, *distance);
  return collisions(detector);
}

TEST(CollisionDetector, OptionsDecideWhatCounts)
{
  using D = HxGiCollisionDetector;
  const Pair touching = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {-1, 0, 1}, {0, -1, 1}}};
  // Standing 0.5 beyond the first one's long edge, their boxes overlapping.
  const double r = 2 + 0.5 * std::sqrt(2.0);
  const Pair apart = {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{2, r - 2, -1}, {r - 2, 2, -1}, {r / 2, r / 2, 1}}};
  const Pair crossing = {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0.5, 0.5, -1}, {0.6, 0.5, 1}, {0.5, 0.6, 1}}};
  EXPECT_EQ(collide(touching, 0, 0), std::vector<int64_t>{1}) << "touching counts";
  EXPECT_TRUE(collide(touching, D::kStrictPenetration, 0).empty()) << "not when strict";
  EXPECT_EQ(collide(crossing, D::kStrictPenetration, 0), std::vector<int64_t>{1});
  EXPECT_TRUE(collide(apart, 0, 0).empty());
  double gap = 0;
  EXPECT_EQ(collide(apart, D::kClearance | D::kRecordDistances, 1.0, &gap), std::vector<int64_t>{1});
  EXPECT_NEAR(gap, 0.5, 1e-9) << "the clearance found";
  EXPECT_TRUE(collide(apart, D::kClearance, 0.49).empty()) << "farther than the clearance";
  double depth = 0;
  collide(crossing, D::kRecordDistances, 0, &depth);
  EXPECT_LT(depth, 0) << "a penetration is recorded as its negated depth";
}

TEST(CollisionDetector, UnknownContainersAreRefused)
{
  HxGiCollisionDetector detector;
  detector.initializeCalculations(kWorld, 2);
  detector.detectCollisions(0, HxGeExtents3d()); // no such container: nothing to place
  HxList<int64_t> found{5};
  detector.getCollisions(found);
  EXPECT_TRUE(found.empty()) << "what the list held before goes";
  const int64_t a = addBox(detector, {0, 0, 0}, {1, 1, 1});
  detector.addContainerToBeTested(3);
  EXPECT_THROW(detector.detectCollisions(a, HxGeExtents3d()), HxError_InvalidIndex);
}

double length(const HxGiExtents3dSpaceChainPolyline& chain)
{
  double sum = 0;
  for (size_t i = 1; i < chain.vertices.size(); ++i)
    sum += (chain.vertices[i]->point - chain.vertices[i - 1]->point).length();
  return sum;
}

TEST(IntersectionsCalculator, CrossingBoxesGiveClosedLoops)
{
  const struct
  {
    HxGePoint3d lo, hi;
    std::vector<double> loops;        // lengths of the closed polylines
    std::vector<HxGePoint3d> corners; // points every loop set must pass through
  } cases[] = {
      // through a vertical edge of the first box: one loop around that edge
      {{1, 1, 0.5}, {3, 3, 1.5}, {6}, {{1, 2, 0.5}, {2, 2, 1.5}, {2, 1, 0.5}}},
      // a bar right through it: a loop where it goes in and one where it comes out
      {{0.5, 0.5, -1}, {1.5, 1.5, 3}, {4, 4}, {{0.5, 0.5, 0}, {1.5, 1.5, 2}}},
      {{3, 3, 3}, {4, 4, 4}, {}, {}}, // apart
  };
  for (const auto& c : cases) {
    HxGiIntersectionsCalculator calc;
    calc.initializeCalculations(kWorld, 2);
    const int64_t a = addBox(calc, {0, 0, 0}, {2, 2, 2});
    const int64_t b = addBox(calc, c.lo, c.hi);
    const int64_t slot = calc.addContainerToBeTested(b);
    calc.processTrianglesIntoSpaceTree(b, false);
    calc.computeIntersections(a, HxGeExtents3d());
    ASSERT_EQ(calc.processPathCalculation(size_t(slot)), c.loops.size()) << c.lo.x;
    for (size_t i = 0; i < c.loops.size(); ++i) {
      const auto& chain = calc.chains()[i];
      EXPECT_NEAR(length(chain), c.loops[i], 1e-9);
      EXPECT_EQ(chain.vertices.front(), chain.vertices.back()) << "a closed loop ends where it starts";
    }
    for (const HxGePoint3d& corner : c.corners) {
      bool found = false;
      for (const auto& chain : calc.chains())
        for (const auto* v : chain.vertices)
          found |= v->point.isEqualTo(corner);
      EXPECT_TRUE(found) << corner.x << " " << corner.y << " " << corner.z;
    }
  }
}

// A grid of n x n cells of two triangles each, through the corner and the two edge vectors.
int64_t addGrid(HxGiIntersectionsCalculator& calc, const HxGePoint3d& corner, const HxGeVector3d& u,
                const HxGeVector3d& v, int n)
{
  const int64_t grid = calc.appendTriangleContainer();
  auto at = [&](int i, int j) { return corner + u * (double(i) / n) + v * (double(j) / n); };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      calc.addTriangleToContainer(grid, at(i, j), at(i + 1, j), at(i + 1, j + 1));
      calc.addTriangleToContainer(grid, at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  return grid;
}

TEST(IntersectionsCalculator, CrowdedLeavesSplitWithoutFindingAMeshAgainstItself)
{
  // A fine wall standing across a fine floor: leaves overflow and split while the wall is
  // placed, and the floor's own edges must not turn into lines.
  HxGiIntersectionsCalculator calc;
  calc.initializeCalculations(HxGeExtents3d({0, 0, -0.5}, {1, 1, 0.5}), 2);
  const int64_t floor = addGrid(calc, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 40);
  const int64_t wall = addGrid(calc, {0.51, 0, -0.25}, {0, 1, 0}, {0, 0, 0.55}, 40);
  const int64_t slot = calc.addContainerToBeTested(floor);
  calc.processTrianglesIntoSpaceTree(floor, false);
  calc.computeIntersections(wall, HxGeExtents3d({0.5, 0, -0.3}, {0.52, 1, 0.3}));
  ASSERT_EQ(calc.processPathCalculation(size_t(slot)), 1u);
  const auto& line = calc.chains()[0];
  EXPECT_NEAR(length(line), 1.0, 1e-9);
  for (const auto* v : line.vertices) {
    EXPECT_NEAR(v->point.x, 0.51, 1e-9);
    EXPECT_NEAR(v->point.z, 0.0, 1e-9);
  }
}

TEST(IntersectionsCalculator, SegmentsMergeIntoPointsAndEdges)
{
  HxGiIntersectionsCalculator calc;
  calc.initializeCalculations(kWorld, 1);
  const int64_t a = calc.appendTriangleContainer();
  calc.addContainerToBeTested(a);
  calc.computeIntersections(a, kWorld); // a container is not tested against itself
  // A secondary segment alone is not walked; found twice it is; a repeated primary one
  // adds nothing; a Y gives two polylines sharing the junction.
  calc.recordSegment(0, {0, 0, 0}, {1, 0, 0}, false);
  EXPECT_EQ(calc.processPathCalculation(0), 0u);
  calc.computeIntersections(a, kWorld);
  calc.recordSegment(0, {0, 0, 0}, {1, 0, 0}, false);
  calc.recordSegment(0, {1, 0, 0}, {0, 0, 1e-12}, false);
  calc.recordSegment(0, {1, 0, 0}, {2, 0, 0}, true);
  calc.recordSegment(0, {2, 0, 0}, {1, 0, 0}, true);
  calc.recordSegment(0, {1, 0, 0}, {1, 1, 0}, true);
  ASSERT_EQ(calc.processPathCalculation(0), 2u);
  EXPECT_EQ(calc.chains()[0].vertices.size() + calc.chains()[1].vertices.size(), 5u);
  EXPECT_THROW(calc.processPathCalculation(1), HxError_InvalidIndex);
}

TEST(IntersectionsCalculator, EdgeFoundAlongASurfaceAndAcrossStaysOneEdge)
{
  HxGiIntersectionsCalculator calc;
  calc.initializeCalculations(kWorld, 1);
  const int64_t a = calc.appendTriangleContainer();
  calc.addContainerToBeTested(a);
  calc.computeIntersections(a, kWorld);
  // The middle segment runs along a triangle edge first and is then found crossing: a second
  // edge between the same points would send the walk back and break the chain in two.
  calc.recordSegment(0, {-1, 0, 0}, {0, 0, 0}, true);
  calc.recordSegment(0, {0, 0, 0}, {1, 0, 0}, false);
  calc.recordSegment(0, {0, 0, 0}, {1, 0, 0}, true);
  calc.recordSegment(0, {1, 0, 0}, {2, 0, 0}, true);
  ASSERT_EQ(calc.processPathCalculation(0), 1u);
  const auto& vertices = calc.chains()[0].vertices;
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_DOUBLE_EQ(std::fabs(vertices.front()->point.x - vertices.back()->point.x), 3.0);
}

TEST(TriangleTests, OverlapAndPlacement)
{
  const HxGePoint3d t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const HxGePoint3d sharedVertex[3] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 5}};
  const HxGePoint3d piercing[3] = {{0.2, 0.2, -1}, {0.3, 0.2, 1}, {0.2, 0.3, 1}};
  const HxGePoint3d above[3] = {{0, 0, 0.1}, {1, 0, 0.1}, {0, 1, 0.1}};
  const HxGePoint3d coplanarApart[3] = {{2, 2, 0}, {3, 2, 0}, {2, 3, 0}};
  const HxGeTol& tol = HxGeContext::gTol;
  EXPECT_TRUE(isTrianglesIntersect(t, sharedVertex, tol));
  EXPECT_TRUE(isTrianglesIntersect(t, piercing, tol));
  EXPECT_FALSE(isTrianglesIntersect(t, above, tol));
  EXPECT_FALSE(isTrianglesIntersect(t, coplanarApart, tol));

  const HxGeVector3d z(0, 0, 1);
  const HxGePoint3d oneOnPlane[3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}};
  EXPECT_EQ(checkPointsPlacement(z, 0, t, tol), 0);
  EXPECT_EQ(checkPointsPlacement(z, 0, oneOnPlane, tol), 1);
  EXPECT_EQ(checkPointsPlacement(z, 0, piercing, tol), 2);
}

} // namespace
