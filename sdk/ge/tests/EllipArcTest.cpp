// Elliptic arcs of the plane and their exact rational spline form.
#include "ge/HxGeEllipArc2d.h"
#include "ge/HxGeEllipArc3d.h"
#include "ge/HxGeNurbCurve3d.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

double distance(const HxGePoint3d& p, const HxGePoint3d& q)
{
  return p.distanceTo(q);
}

// A span is a quadratic piece of a quarter turn or less: a half circle takes 2, a whole ellipse 4.
// Neighbouring spans share an end point, hence 2 * spans + 1 control points. The middle weight is
// the cosine of half the span's angle: cos(pi / 4) = sqrt(0.5) for a quarter, cos(pi / 6) =
// sqrt(0.75) for a sixth of a turn.
TEST(HxGeNurbCurve3d, AnEllipticArcBecomesConicSpansThroughItsPoints)
{
  const HxGeVector3d tilted(std::sqrt(0.5), std::sqrt(0.5), 0), across(-std::sqrt(0.5), std::sqrt(0.5), 0);
  const struct
  {
    const char* name;
    HxGeEllipArc3d arc;
    int spans;
    double weight;
  } cases[] = {
      {"a quarter ellipse", {{1, 2, 0}, {1, 0, 0}, {0, 1, 0}, 4, 2, 0, M_PI / 2}, 1, std::sqrt(0.5)},
      {"a tilted half circle", {{0, 0, 0}, tilted, across, 3, 3, M_PI / 4, 5 * M_PI / 4}, 2, std::sqrt(0.5)},
      {"a sixth of a turn", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1, -M_PI / 6, M_PI / 6}, 1, std::sqrt(0.75)},
      {"a whole ellipse", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 5, 1, 0, 2 * M_PI}, 4, std::sqrt(0.5)},
  };
  for (const auto& c : cases) {
    const HxGeNurbCurve3d curve(c.arc);
    ASSERT_TRUE(curve.isValid()) << c.name;
    EXPECT_EQ(curve.degree(), 2) << c.name;
    ASSERT_EQ(curve.numControlPoints(), 2 * c.spans + 1) << c.name;
    for (int i = 0; i < curve.numControlPoints(); ++i)
      EXPECT_NEAR(curve.weightAt(i), i % 2 ? c.weight : 1.0, 1e-12) << c.name << " weight " << i;
    EXPECT_NEAR(curve.startParam(), c.arc.startAng(), 1e-12) << c.name;
    EXPECT_NEAR(curve.endParam(), c.arc.endAng(), 1e-12) << c.name;
    // Every span runs through the arc's points at its ends and at its middle angle.
    const double step = (c.arc.endAng() - c.arc.startAng()) / c.spans;
    for (int i = 0; i < c.spans; ++i) {
      // The spline's parameter is the arc's angle only at a span's ends and, by symmetry, its
      // middle; between them the curve keeps to the ellipse but runs at another pace, so other
      // parameters would not compare.
      const double from = c.arc.startAng() + step * i;
      for (const double t : {from, from + step / 2, from + step})
        EXPECT_NEAR(distance(curve.evalPoint(t), c.arc.evalPoint(t)), 0.0, 1e-9) << c.name << " at " << t;
    }
  }
}

TEST(HxGeNurbCurve3d, AnArcOfNoNumberGivesAnInvalidCurve)
{
  // An end angle that is not a number gives no count of spans, so the curve must stay empty.
  const HxGeNurbCurve3d curve(HxGeEllipArc3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 1, 0, std::nan("")));
  EXPECT_EQ(curve.numControlPoints(), 0);
  EXPECT_FALSE(curve.isValid());
}

TEST(HxGeEllipArc2d, ACircularArcKeepsItsPointsWhicheverWayItTurns)
{
  const struct
  {
    const char* name;
    HxGePoint2d start, end;
    double bulge;
    HxGePoint2d middle;
  } cases[] = {
      {"anticlockwise half", {1, 0}, {-1, 0}, 1.0, {0, 1}},
      {"clockwise half", {1, 0}, {-1, 0}, -1.0, {0, -1}},
      {"clockwise quarter", {0, 2}, {2, 0}, -std::tan(M_PI / 8), {std::sqrt(2.0), std::sqrt(2.0)}},
  };
  for (const auto& c : cases) {
    const HxGeEllipArc2d arc{HxGeCircArc2d(c.start, c.end, c.bulge)};
    // The angles rise even for a clockwise arc, so the direction of its turn has to come from the
    // axes.
    EXPECT_LT(arc.startAng(), arc.endAng()) << c.name;
    EXPECT_NEAR(arc.evalPoint(arc.startAng()).distanceTo(c.start), 0.0, 1e-9) << c.name;
    EXPECT_NEAR(arc.evalPoint(arc.endAng()).distanceTo(c.end), 0.0, 1e-9) << c.name;
    // The two half circles share their ends; only the middle, (0, 1) or (0, -1), tells them apart.
    const double middle = (arc.startAng() + arc.endAng()) / 2;
    EXPECT_NEAR(arc.evalPoint(middle).distanceTo(c.middle), 0.0, 1e-9) << c.name;
  }
}

} // namespace
