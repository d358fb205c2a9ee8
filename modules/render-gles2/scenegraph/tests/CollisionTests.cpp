// Intersection lines and collision records of boxes made of triangles, and the triangle
// tests below them.
#include <gtest/gtest.h>

#include "intersections/HxGiCollisionDetector.h"
#include "intersections/HxGiTriangleTests.h"
#include "kit/HxError.h"

namespace {

// A container with the twelve triangles of an axis-aligned box.
int64_t addBox(HxGiIntersectionsCalculator& calc, const HxGePoint3d& lo, const HxGePoint3d& hi) {
  auto c = [&](int i) {
    return HxGePoint3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
  };
  const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  const int64_t box = calc.appendTriangleContainer();
  for (const auto& q : quads) {
    calc.addTriangleToContainer(box, c(q[0]), c(q[1]), c(q[2]));
    calc.addTriangleToContainer(box, c(q[0]), c(q[2]), c(q[3]));
  }
  return box;
}

TEST(CollisionDetector, BoxesReportOnePairWhenTheyMeet) {
  const struct {
    HxGePoint3d lo, hi;
    std::vector<int64_t> expected;
  } cases[] = {
      {{0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, {1}},  // overlapping
      {{3, 3, 3}, {4, 4, 4}, {}},               // apart
      {{1, 0, 0}, {2, 1, 1}, {1}},              // sharing a face: touching counts
      {{0.25, 0.25, 0.25}, {0.75, 0.75, 0.75}, {}},  // inside, no surface meets
  };
  for (const auto& c : cases) {
    HxGiCollisionDetector detector;
    detector.m_options = HxGiCollisionDetector::kRecordDistances;
    const int64_t a = addBox(detector, {0, 0, 0}, {1, 1, 1});
    const int64_t b = addBox(detector, c.lo, c.hi);
    detector.addContainerToBeTested(a);  // a container never collides with itself
    detector.addContainerToBeTested(b);
    detector.detectCollisions(a, HxGeExtents3d());
    std::vector<int64_t> found;
    detector.getCollisions(found);
    EXPECT_EQ(found, c.expected) << c.lo.x;
    double distance = 1;
    EXPECT_EQ(detector.getCollisionDistance(b, distance), !c.expected.empty());
    EXPECT_EQ(distance, 0.0);
    EXPECT_FALSE(detector.getCollisionDistance(7, distance));
  }
}

TEST(CollisionDetector, UnknownContainersAreRefused) {
  HxGiCollisionDetector detector;
  EXPECT_THROW(detector.detectCollisions(0, HxGeExtents3d()), HxError_InvalidIndex);
  EXPECT_THROW(detector.addContainerToBeTested(3), HxError_InvalidIndex);
}

double length(const HxGiExtents3dSpaceChainPolyline& chain) {
  double sum = 0;
  for (size_t i = 1; i < chain.vertices.size(); ++i)
    sum += (chain.vertices[i]->point - chain.vertices[i - 1]->point).length();
  return sum;
}

TEST(IntersectionsCalculator, CrossingBoxesGiveClosedLoops) {
  const struct {
    HxGePoint3d lo, hi;
    std::vector<double> loops;  // lengths of the closed polylines
    std::vector<HxGePoint3d> corners;  // points every loop set must pass through
  } cases[] = {
      // through a vertical edge of the first box: one loop around that edge
      {{1, 1, 0.5}, {3, 3, 1.5}, {6}, {{1, 2, 0.5}, {2, 2, 1.5}, {2, 1, 0.5}}},
      // a bar right through it: a loop where it goes in and one where it comes out
      {{0.5, 0.5, -1}, {1.5, 1.5, 3}, {4, 4}, {{0.5, 0.5, 0}, {1.5, 1.5, 2}}},
      {{3, 3, 3}, {4, 4, 4}, {}, {}},  // apart
  };
  for (const auto& c : cases) {
    HxGiIntersectionsCalculator calc;
    const int64_t a = addBox(calc, {0, 0, 0}, {2, 2, 2});
    const int64_t b = addBox(calc, c.lo, c.hi);
    const int64_t slot = calc.addContainerToBeTested(b);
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
        for (const auto* v : chain.vertices) found |= v->point.isEqualTo(corner);
      EXPECT_TRUE(found) << corner.x << " " << corner.y << " " << corner.z;
    }
  }
}

TEST(IntersectionsCalculator, SegmentsMergeIntoPointsAndEdges) {
  HxGiIntersectionsCalculator calc;
  const int64_t a = calc.appendTriangleContainer();
  calc.addContainerToBeTested(a);
  calc.computeIntersections(a, HxGeExtents3d());  // a container is not tested against itself
  // A secondary segment alone is not walked; found twice it is; a repeated primary one
  // adds nothing; a Y gives two polylines sharing the junction.
  calc.recordSegment(0, {0, 0, 0}, {1, 0, 0}, false);
  EXPECT_EQ(calc.processPathCalculation(0), 0u);
  calc.computeIntersections(a, HxGeExtents3d());
  calc.recordSegment(0, {0, 0, 0}, {1, 0, 0}, false);
  calc.recordSegment(0, {1, 0, 0}, {0, 0, 1e-12}, false);
  calc.recordSegment(0, {1, 0, 0}, {2, 0, 0}, true);
  calc.recordSegment(0, {2, 0, 0}, {1, 0, 0}, true);
  calc.recordSegment(0, {1, 0, 0}, {1, 1, 0}, true);
  ASSERT_EQ(calc.processPathCalculation(0), 2u);
  EXPECT_EQ(calc.chains()[0].vertices.size() + calc.chains()[1].vertices.size(), 5u);
  EXPECT_THROW(calc.processPathCalculation(1), HxError_InvalidIndex);
}

TEST(TriangleTests, OverlapAndPlacement) {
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

}  // namespace
