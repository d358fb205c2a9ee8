// Collision records of boxes made of triangles, and the triangle tests below them.
#include <gtest/gtest.h>

#include "intersections/HxGiCollisionDetector.h"
#include "intersections/HxGiTriangleTests.h"
#include "kit/HxError.h"

namespace {

// The twelve triangles of an axis-aligned box.
std::vector<HxGePoint3d> boxTriangles(const HxGePoint3d& lo, const HxGePoint3d& hi) {
  auto c = [&](int i) {
    return HxGePoint3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
  };
  const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  std::vector<HxGePoint3d> out;
  for (const auto& q : quads)
    for (int i : {q[0], q[1], q[2], q[0], q[2], q[3]}) out.push_back(c(i));
  return out;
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
    const int64_t a = detector.addContainer(boxTriangles({0, 0, 0}, {1, 1, 1}));
    const int64_t b = detector.addContainer(boxTriangles(c.lo, c.hi));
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
