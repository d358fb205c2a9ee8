/*
 * Holds the geometry classes to answers that can be worked out by hand: splines and patches
 * evaluated at parameters, transforms applied and composed, boxes grown round points, and arcs
 * read back as centre, sweep or extents. Two helpers build the well-formed quarter circle and
 * patch that the spline tests evaluate, while malformed curves are built in place and must report
 * themselves invalid. The tests share no state and can run in any order.
 */
#include "ge/HxGeCircArc2d.h"
#include "ge/HxGeEllipArc3d.h"
#include "ge/HxGeMatrix2d.h"
#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGeNurbCurve2d.h"
#include "ge/HxGeNurbCurve3d.h"
#include "ge/HxGeNurbSurface.h"
#include "ge/HxGeSurfaceCurve2dTo3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
// A quarter of the unit circle as a rational quadratic B-spline.
HxGeNurbCurve3d quarterCircle()
{
  // The corner's weight is cos(45 degrees). At 0.5 the basis is 1/4, 1/2, 1/4, so x = (0.25 +
  // 0.3536) / 0.8536 = 0.7071, on the circle; with a weight of 1 it would be 0.75, outside it.
  const std::vector<HxGePoint3d> points = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<double> weights = {1.0, std::sqrt(0.5), 1.0};
  return HxGeNurbCurve3d(2, HxGeKnotVector(std::vector<double>{0, 0, 0, 1, 1, 1}), points, weights);
}

HxGeNurbSurface bilinearPatch()
{
  // The points run along the first parameter fastest, so that (u, v) maps to (2u, v, v).
  const std::vector<HxGePoint3d> points = {{0, 0, 0}, {2, 0, 0}, {0, 1, 1}, {2, 1, 1}};
  const HxGeKnotVector knots(std::vector<double>{0, 0, 1, 1});
  return HxGeNurbSurface(1, 1, 0, 0, 2, 2, points, std::vector<double>(), knots, knots);
}

TEST(Nurbs, RationalCurveFollowsTheCircle)
{
  const HxGeNurbCurve3d arc = quarterCircle();
  ASSERT_TRUE(arc.isValid());
  EXPECT_TRUE(arc.isRational());
  for (double t : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0})
    EXPECT_NEAR(arc.evalPoint(t).asVector().length(), 1.0, 1e-12) << t;
  EXPECT_TRUE(arc.evalPoint(0.0).isEqualTo(HxGePoint3d(1, 0, 0)));
  EXPECT_TRUE(arc.evalPoint(1.0).isEqualTo(HxGePoint3d(0, 1, 0)));
  std::vector<HxGePoint3d> samples;
  // The samples include the end of the range, so the fifth is the curve's last point.
  arc.getSamplePoints(5, samples);
  ASSERT_EQ(samples.size(), 5u);
  EXPECT_TRUE(samples.back().isEqualTo(HxGePoint3d(0, 1, 0)));
}

TEST(Nurbs, InconsistentDataIsInvalidAndHarmless)
{
  const std::vector<HxGePoint2d> points = {{0, 0}, {1, 0}, {1, 1}};
  // A curve needs as many knots as points + degree + 1, here 3 + 2 + 1 = 6. The cases of degree 0
  // and 3 have the right count, 4 and 7, so that the degree alone is at fault.
  const struct
  {
    int degree;
    std::vector<double> knots;
    std::vector<double> weights;
  } cases[] = {
      {2, {0, 0, 0, 1, 1}, {}},        // one knot too few
      {2, {0, 0, 1, 0, 1, 1}, {}},     // decreasing knots
      {0, {0, 1, 2, 3}, {}},           // no degree
      {2, {0, 0, 0, 1, 1, 1}, {1, 1}}, // a weight missing
      {3, {0, 0, 0, 0, 1, 1, 1}, {}},  // degree beyond the control points
  };
  for (const auto& c : cases) {
    const HxGeNurbCurve2d curve(c.degree, HxGeKnotVector(c.knots), points, c.weights);
    EXPECT_FALSE(curve.isValid()) << c.degree;
    // An invalid curve can still be evaluated: it gives the default point.
    EXPECT_EQ(curve.evalPoint(0.5), HxGePoint2d());
  }
}

TEST(Nurbs, KnotsRepeatedBeyondTheRangeEndTheCurveOnItsLastSpan)
{
  // Linear: the range ends at knot 2, and the empty span [2, 2) behind it draws nothing.
  const std::vector<HxGePoint2d> points = {{0, 0}, {1, 1}, {2, 0}, {3, 3}};
  // The range runs from the second knot to the last but one, 0 to 2. At 1.5 the curve is midway
  // between (1, 1) and (2, 0). At 2 it must take the end of span [1, 2]; the empty span would lead
  // to (3, 3).
  const HxGeNurbCurve2d curve(1, HxGeKnotVector(std::vector<double>{0, 0, 1, 2, 2, 3}), points, std::vector<double>());
  ASSERT_TRUE(curve.isValid());
  EXPECT_DOUBLE_EQ(curve.endParam(), 2.0);
  EXPECT_TRUE(curve.evalPoint(1.5).isEqualTo(HxGePoint2d(1.5, 0.5)));
  EXPECT_TRUE(curve.evalPoint(2.0).isEqualTo(HxGePoint2d(2, 0)));
}

TEST(Nurbs, SurfacePointsAndTheirParameters)
{
  const HxGeNurbSurface patch = bilinearPatch();
  ASSERT_TRUE(patch.isValid());
  EXPECT_TRUE(patch.evalPoint(HxGePoint2d(0.5, 0.25)).isEqualTo(HxGePoint3d(1.0, 0.25, 0.25)));
  // The inverse of the mapping: x = 1.5 gives u = 0.75, and y = z = 0.75 gives v.
  const HxGePoint2d param = patch.paramOf(HxGePoint3d(1.5, 0.75, 0.75));
  EXPECT_NEAR(param.x, 0.75, 1e-7);
  EXPECT_NEAR(param.y, 0.75, 1e-7);

  const std::vector<HxGePoint2d> diagonal = {{0, 0}, {1, 1}};
  const HxGeNurbCurve2d line(1, HxGeKnotVector(std::vector<double>{0, 0, 1, 1}), diagonal, std::vector<double>());
  // The line gives (t, t) as the patch's parameters, so the curve in space is (2t, t, t).
  const HxGeSurfaceCurve2dTo3d onSurface(line, patch);
  EXPECT_TRUE(onSurface.evalPoint(0.5).isEqualTo(HxGePoint3d(1.0, 0.5, 0.5)));
  // The caller owns the copy, which must evaluate as the curve it came from.
  std::unique_ptr<HxGeCurve3d> pCopy(onSurface.copy());
  EXPECT_TRUE(pCopy->evalPoint(1.0).isEqualTo(HxGePoint3d(2, 1, 1)));
}

TEST(Transforms, CoordinateSystemsAndExtents)
{
  HxGeMatrix3d m;
  // The frame sends x to y and y to -x, then adds the origin: (1, 0, 0) becomes (1, 2, 3) + (0, 1,
  // 0). Vectors skip the origin.
  m.setCoordSystem(HxGePoint3d(1, 2, 3), HxGeVector3d(0, 1, 0), HxGeVector3d(-1, 0, 0), HxGeVector3d(0, 0, 1));
  EXPECT_TRUE(m.transformPoint(HxGePoint3d(1, 0, 0)).isEqualTo(HxGePoint3d(1, 3, 3)));
  EXPECT_TRUE(m.transformVector(HxGeVector3d(0, 1, 0)).isEqualTo(HxGeVector3d(-1, 0, 0)));
  const HxGeMatrix3d twice = m * HxGeMatrix3d::translation(HxGeVector3d(0, 0, 1));
  EXPECT_TRUE(twice.transformPoint(HxGePoint3d::kOrigin).isEqualTo(HxGePoint3d(1, 2, 4)));
  EXPECT_TRUE(HxGeMatrix3d::kIdentity.isIdentity());
  EXPECT_FALSE(m.isIdentity());

  // A box without points is invalid until the first is added.
  HxGeExtents3d box;
  EXPECT_FALSE(box.isValidExtents());
  box.addPoint(HxGePoint3d(1, -1, 0)).addPoint(HxGePoint3d(-2, 3, 5));
  EXPECT_TRUE(box.contains(HxGePoint3d(0, 0, 1)));
  EXPECT_FALSE(box.contains(HxGePoint3d(0, 4, 1)));

  HxGeVector3d tiny(1e-12, 0, 0);
  // A vector shorter than the tolerance still reports its length but is left as it was, not scaled
  // to one.
  EXPECT_DOUBLE_EQ(tiny.normalizeGetLength(1e-10), 1e-12);
  EXPECT_EQ(tiny.x, 1e-12);
}

TEST(Transforms, MatricesEqualWithinTolerance)
{
  const HxGeMatrix3d shifted = HxGeMatrix3d::translation(HxGeVector3d(1.0, 2.0, 3.0));
  struct Case
  {
    int row, col;
    double delta;
    bool equal;
  };
  // The differences accepted, up to 9e-11, and refused, from 2e-10, bracket the default tolerance.
  // One entry is changed at a time, in the bottom row too, so a single entry out of tolerance must
  // make the matrices unequal.
  for (const Case& c : {Case{0, 3, 0.0, true}, Case{0, 3, 9e-11, true}, Case{2, 1, -5e-11, true},
                        Case{0, 3, 2e-10, false}, Case{3, 3, -1e-9, false}}) {
    HxGeMatrix3d other = shifted;
    other(c.row, c.col) += c.delta;
    EXPECT_EQ(shifted.isEqualTo(other), c.equal) << c.row << c.col << c.delta;
    EXPECT_EQ(shifted == other, c.equal);
    EXPECT_NE(shifted != other, c.equal);
  }
  HxGeMatrix3d near = shifted;
  near(1, 3) += 1e-4;
  EXPECT_TRUE(shifted.isEqualTo(near, HxGeTol(1e-3)));
  EXPECT_FALSE(shifted.isEqualTo(near, HxGeTol(1e-5)));
}
} // namespace

// A plane transform maps points by its origin and axes, vectors by its axes alone; a
// product applies the right-hand transform first.
TEST(Matrix2d, CoordinateSystemsMapAndCompose)
{
  const HxGeMatrix2d image = HxGeMatrix2d::coordSystem({10, 20}, {4, 0}, {0, -2});
  const HxGePoint2d corner = image.transformPoint({1, 1});
  EXPECT_DOUBLE_EQ(corner.x, 14.0);
  EXPECT_DOUBLE_EQ(corner.y, 18.0);
  EXPECT_DOUBLE_EQ(image.transformVector({1, 1}).x, 4.0);
  const HxGeMatrix2d turn = HxGeMatrix2d::coordSystem({0, 0}, {0, 1}, {-1, 0});
  // The image takes (1, 0) to (14, 20), then the quarter turn takes that to (-20, 14). In the
  // other order the answer would be (10, 18).
  const HxGePoint2d p = (turn * image).transformPoint({1, 0});
  EXPECT_DOUBLE_EQ(p.x, -20.0);
  EXPECT_DOUBLE_EQ(p.y, 14.0);
}

// A bulge of 1 is a half circle, -1 the same half turned the other way; a smaller bulge a
// flatter arc with its centre off the chord.
TEST(CircArc2d, TheBulgeGivesCentreRadiusAndSweep)
{
  const HxGeCircArc2d up({0, 0}, {2, 0}, 1.0);
  EXPECT_NEAR(up.center().x, 1.0, 1e-12);
  EXPECT_NEAR(up.center().y, 0.0, 1e-12);
  EXPECT_NEAR(up.radius(), 1.0, 1e-12);
  EXPECT_NEAR(up.sweep(), M_PI, 1e-12);
  // The start lies left of the centre, at pi or equally -pi; the cosine accepts both.
  EXPECT_NEAR(std::cos(up.startAng()), -1.0, 1e-12);
  const HxGeCircArc2d down({0, 0}, {2, 0}, -1.0);
  EXPECT_NEAR(down.sweep(), -M_PI, 1e-12);
  EXPECT_NEAR(down.radius(), 1.0, 1e-12);
  // The bulge is the tangent of a quarter of the sweep, so this one sweeps pi / 2. Half the chord
  // is 1, which gives a radius of 1 / sin(pi / 4) = sqrt(2) and a centre 1 / tan(pi / 4) = 1 off
  // the chord.
  const HxGeCircArc2d flat({0, 0}, {2, 0}, std::tan(M_PI / 8.0));
  EXPECT_NEAR(flat.sweep(), M_PI / 2.0, 1e-12);
  EXPECT_NEAR(flat.center().y, 1.0, 1e-12) << "turning anticlockwise, the arc passes below its centre";
  EXPECT_NEAR(flat.radius(), std::sqrt(2.0), 1e-12);
}

// An arc's box holds its end points and the turning points its range passes, in whatever
// direction its axes lie; a range of more than a turn holds the whole ellipse.
TEST(EllipArc3d, ExtentsHoldTheEndsAndTheTurningPointsPassed)
{
  const double h = std::sqrt(0.5);
  // Over the top, both ends stand at height h, and only the turning point at pi / 2 lifts the box
  // to 1. The tilted ellipse reaches 2h from its centre along x and y, and 1 along z. The last
  // range holds some 318,000 turns, yet its box is that of one.
  const struct
  {
    const char* name;
    HxGeEllipArc3d arc;
    HxGePoint3d min, max;
  } cases[] = {
      {"a quarter of a circle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 1, 0, M_PI / 2}, {0, 0, 0}, {1, 1, 0}},
      {"a quarter over the top",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 1, M_PI / 4, 3 * M_PI / 4},
       {-h, h, 0},
       {h, 1, 0}},
      {"a range given backwards",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 1, 3 * M_PI / 4, M_PI / 4},
       {-h, h, 0},
       {h, 1, 0}},
      {"an ellipse of tilted axes",
       {{1, 2, 3}, {h, h, 0}, {0, 0, 1}, 2, 1, 0, 2 * M_PI},
       {1 - 2 * h, 2 - 2 * h, 2},
       {1 + 2 * h, 2 + 2 * h, 4}},
      {"many turns", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 1, -1e6, 1e6}, {-3, -1, 0}, {3, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HxGeExtents3d e = c.arc.getGeomExtents();
    EXPECT_TRUE(e.minPoint().isEqualTo(c.min, HxGeTol(1e-9))) << e.minPoint().x << " " << e.minPoint().y;
    EXPECT_TRUE(e.maxPoint().isEqualTo(c.max, HxGeTol(1e-9))) << e.maxPoint().x << " " << e.maxPoint().y;
  }
}
