// Clipping segments and polygons by planes and spheres, and distance calculators.

#include <gtest/gtest.h>

#include "MetafileTestUtil.h"
#include "graph/HxSrRndSgMetafilePlayback.h"
#include "queries/HxSrRndSgClipper.h"
#include "queries/HxSrRndSgDistCalc.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {

// A clipper shape for the half space z >= 0.
HxSrRndSgPlanarConvexClipperShape halfSpaceClipper(HxSrRndSgPlanesSetShape& set) {
  HxSrRndSgPlane p;
  p.set({0, 0, 0}, HxGeVector3d::kZAxis);
  set.appendPlane(p);
  HxSrRndSgPlanarConvexClipperShape shape;
  shape.setShape(&set, nullptr);
  return shape;
}

TEST(Clipper, PlanarSegmentsAndPolygons) {
  HxSrRndSgPlanesSetShape set;
  set.addRef();
  HxSrRndSgPlanarConvexClipperShape shape = halfSpaceClipper(set);
  shape.addRef();
  const double halfTol = HxGeContext::gTol.equalPoint() / 2;
  struct Case {
    HxGePoint3d a, b;
    int result;
    HxGePoint3d clippedA;
  };
  const Case cases[] = {{{0, 0, -1}, {0, 0, 1}, 1, {0, 0, 0}},
                        {{0, 0, -halfTol}, {1, 0, -halfTol}, 2, {0, 0, -halfTol}},
                        {{0, 0, -1}, {0, 0, -2}, 0, {0, 0, -1}}};
  for (const Case& c : cases) {
    HxGePoint3d a = c.a, b = c.b;
    EXPECT_EQ(shape.clipLine(a, b), c.result);
    EXPECT_TRUE(a.isEqualTo(c.clippedA));
  }
  HxSrRndSgClipperShape::Polygon triangle = {{0, 0, 1}, {1, 0, 1}, {0, 0, -1}};
  EXPECT_EQ(shape.clipPolygon(triangle), 1);
  EXPECT_EQ(triangle.size(), 4u);  // the outside vertex became two on the plane
  for (const HxGePoint3d& p : triangle) EXPECT_GE(p.z, 0.0);
  HxSrRndSgClipperShape::Polygon below = {{0, 0, -1}, {1, 0, -1}, {0, 1, -1}};
  EXPECT_EQ(shape.clipPolygon(below), 0);
}

TEST(Clipper, SphericalSegments) {
  HxSrRndSgBSphereShape ball(HxSrRndSgSphere{{0, 0, 0}, 1});
  ball.addRef();
  HxSrRndSgSphericalClipperShape shape;
  shape.addRef();
  shape.setShape(&ball, nullptr);
  HxGePoint3d a(-2, 0, 0), b(2, 0, 0);
  EXPECT_EQ(shape.clipLine(a, b), 1);
  EXPECT_TRUE(a.isEqualTo({-1, 0, 0}));
  EXPECT_TRUE(b.isEqualTo({1, 0, 0}));
  HxGePoint3d c(-0.5, 0, 0), d(0.5, 0, 0);
  EXPECT_EQ(shape.clipLine(c, d), 2);
  HxGePoint3d e(-2, 2, 0), f(2, 2, 0);
  EXPECT_EQ(shape.clipLine(e, f), 0);
  EXPECT_EQ(e, HxGePoint3d(-2, 2, 0));
  HxGePoint3d g(0.5, 0, 0), h = g;  // zero length
  EXPECT_EQ(shape.clipLine(g, h), 0);
  HxSrRndSgClipperShape::Polygon triangle = {{0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}};
  EXPECT_EQ(thrownCode([&] { shape.clipPolygon(triangle); }), 3L);
  HxSrRndSgClipperShape::Polygon empty;
  EXPECT_EQ(shape.clipPolygon(empty), 0);
}

TEST(DistCalc, PlanarScaleAndStub) {
  HxSrRndSgPlanarDistCalc calc;
  calc.addRef();
  calc.setup({0, 0, 0}, {0, 0, 2});
  EXPECT_EQ(calc.distance({5, 5, 3}), 6.0);
  EXPECT_EQ(calc.distance({0, 0, -1}), -2.0);
  calc.transform(HxGeMatrix3d::scaling(3));  // world distances triple
  EXPECT_NEAR(calc.distance({0, 0, 3}), 6.0, 1e-12);
  EXPECT_EQ(HxSrRndSgDistCalc::distCalcStub()->distance({1, 2, 3}), 0.0);
}

TEST(ExtentsCorrection, WidensOnlyThinAxes) {
  const double t = HxGeContext::gTol.equalPoint();
  HxGeExtents3d point({1, 2, 3}, {1, 2, 3});
  correctExtents(point, HxGeContext::gTol);
  EXPECT_NEAR(point.minPoint().x, 0.99, 1e-12);
  EXPECT_NEAR(point.maxPoint().z, 3.01, 1e-12);
  HxGeExtents3d flat({0, 0, 5}, {1, 1, 5});
  correctExtents(flat, HxGeContext::gTol);
  EXPECT_EQ(flat.minPoint().x, 0.0);
  EXPECT_NEAR(flat.maxPoint().z - flat.minPoint().z, 0.02, 1e-12);
  HxGeExtents3d exact({0, 0, 0}, {1, 1, t});
  correctExtents(exact, HxGeContext::gTol);
  EXPECT_EQ(exact.maxPoint().z, t);
}

}  // namespace
