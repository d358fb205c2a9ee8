// Circular arcs through three points and the arbitrary-axis frame of a plane.
#include "ge/HxGeCircArc3d.h"
#include "ge/HxGeMatrix3d.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Both cases lie on the circle of radius 5 about the origin. From (5, 0) to (0, -5) the short way
// is a clockwise quarter, but it misses (-5, 0); going through that point takes 3/2 pi.
TEST(HxGeCircArc3d, ThreePointsGiveTheirCircleAndTheSweepThroughTheMiddleOne)
{
  const struct
  {
    const char* name;
    HxGePoint3d start, point, end;
    double sweep;
  } cases[] = {
      {"a quarter counter-clockwise", {5, 0, 0}, {5 * std::sqrt(0.5), 5 * std::sqrt(0.5), 0}, {0, 5, 0}, M_PI / 2},
      {"three quarters the long way", {5, 0, 0}, {-5, 0, 0}, {0, -5, 0}, 3 * M_PI / 2},
  };
  for (const auto& c : cases) {
    HxGeCircArc3d arc;
    ASSERT_TRUE(arc.set(c.start, c.point, c.end)) << c.name;
    EXPECT_NEAR(arc.center().distanceTo(HxGePoint3d(0, 0, 0)), 0.0, 1e-9) << c.name;
    EXPECT_NEAR(arc.radius(), 5.0, 1e-9) << c.name;
    // Only the difference of the two angles is held, so the test leaves open where the arc
    // measures them from.
    EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, 1e-9) << c.name;
    EXPECT_NEAR(arc.evalPoint(arc.endAng()).distanceTo(c.end), 0.0, 1e-9) << c.name;
  }
  // Points on one line have no circle through them, and set() answers false.
  HxGeCircArc3d line;
  EXPECT_FALSE(line.set({0, 0, 0}, {1, 1, 1}, {2, 2, 2}));
}

TEST(HxGeMatrix3d, PlaneToWorldIsAnOrthonormalFrameAroundTheNormal)
{
  // Normals need not be of unit length. The last leans so little from z that its cross product
  // with world z is only 0.001 long.
  for (const HxGeVector3d& normal :
       {HxGeVector3d(0, 0, 1), HxGeVector3d(0, 0, -3), HxGeVector3d(1, 2, 3), HxGeVector3d(0.001, 0, 1)}) {
    const HxGeMatrix3d frame = HxGeMatrix3d::planeToWorld(normal);
    const HxGeVector3d x = frame.getCsXAxis(), y(frame(0, 1), frame(1, 1), frame(2, 1)),
                       z(frame(0, 2), frame(1, 2), frame(2, 2));
    EXPECT_NEAR(x.length(), 1.0, 1e-12);
    EXPECT_NEAR(y.length(), 1.0, 1e-12);
    EXPECT_NEAR(x.dotProduct(z), 0.0, 1e-12);
    EXPECT_NEAR(y.dotProduct(x), 0.0, 1e-12);
    // A zero cross product also allows the opposite direction, which the next line rules out.
    EXPECT_NEAR(z.crossProduct(normal).length(), 0.0, 1e-9);
    EXPECT_GT(z.dotProduct(normal), 0.0);
    EXPECT_NEAR(x.crossProduct(y).dotProduct(z), 1.0, 1e-12) << "right-handed";
  }
  // The drawing plane's frame is the world's.
  EXPECT_NEAR(HxGeMatrix3d::planeToWorld({0, 0, 1}).getCsXAxis().x, 1.0, 1e-12);
}

} // namespace
