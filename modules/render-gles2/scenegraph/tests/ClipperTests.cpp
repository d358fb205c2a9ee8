// Clipping segments and polygons by planes and spheres, and distance calculators.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "MetafileTestUtil.h"
#include "graph/HxSrRndSgMetafilePlayback.h"
#include "queries/HxSrRndSgClipper.h"
#include "queries/HxSrRndSgDistCalc.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {

using Polygon = HxSrRndSgClipperShape::Polygon;

Polygon polygonOf(HxSrRndSgClipperContext& context, std::initializer_list<HxGePoint3d> points)
{
  Polygon polygon(&context.verticesPool());
  for (const HxGePoint3d& p : points)
    polygon.append()->point = p;
  return polygon;
}

std::vector<HxGePoint3d> pointsOf(const Polygon& polygon)
{
  std::vector<HxGePoint3d> points;
  for (const HxSrRndSgClipperContext::Vertex* v = polygon.first(); v; v = v->next)
    points.push_back(v->point);
  return points;
}

TEST(Clipper, PlanarSegmentsAndPolygons)
{
  HxSrRndSgPlanesSetShape set;
  set.addRef();
  HxSrRndSgPlane half;
  half.set({0, 0, 0}, HxGeVector3d::kZAxis); // z >= 0
  set.appendPlane(half);
  HxSrRndSgClipperContext context;
  {
    HxSrRndSgPlanarConvexClipperShape shape(&context.planesPool());
    shape.addRef();
    shape.setShape(&set, nullptr);
    shape.setShape(&set, nullptr); // the planes of the last shape go back first
    EXPECT_EQ(context.planesPool().numFreeBlocks(), 1u);
    const double halfTol = HxGeContext::gTol.equalPoint() / 2;
    struct Case
    {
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
    // The outside vertex gives way to two on the plane, in the outline's order, and goes
    // back to the pool.
    Polygon triangle = polygonOf(context, {{0, 0, 1}, {1, 0, 1}, {0, 0, -1}});
    EXPECT_EQ(shape.clipPolygon(triangle), 1);
    const std::vector<HxGePoint3d> cut = pointsOf(triangle);
    const std::vector<HxGePoint3d> expected = {{0, 0, 1}, {1, 0, 1}, {0.5, 0, 0}, {0, 0, 0}};
    ASSERT_EQ(cut.size(), expected.size());
    for (size_t i = 0; i < cut.size(); ++i)
      EXPECT_TRUE(cut[i].isEqualTo(expected[i])) << i;
    EXPECT_EQ(triangle.last()->side, 0);
    Polygon inside = polygonOf(context, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
    EXPECT_EQ(shape.clipPolygon(inside), 2);
    EXPECT_EQ(pointsOf(inside).size(), 3u);
    Polygon below = polygonOf(context, {{0, 0, -1}, {1, 0, -1}, {0, 1, -1}});
    EXPECT_EQ(shape.clipPolygon(below), 0);
    Polygon none(&context.verticesPool());
    EXPECT_EQ(shape.clipPolygon(none), 0);
    for (Polygon* p : {&triangle, &inside, &below})
      p->clear();
    EXPECT_EQ(context.verticesPool().numFreeBlocks() + context.verticesPool().numFullBlocks(), 0u);
  }
  EXPECT_EQ(context.planesPool().numFreeBlocks(), 0u) << "a shape gives its planes back when it goes";
}

TEST(Clipper, SphericalSegments)
{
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
  HxGePoint3d g(0.5, 0, 0), h = g; // zero length
  EXPECT_EQ(shape.clipLine(g, h), 0);
  HxSrRndSgClipperContext context;
  Polygon triangle = polygonOf(context, {{0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}});
  EXPECT_EQ(thrownCode([&] { shape.clipPolygon(triangle); }), 3L);
  triangle.clear();
  Polygon empty(&context.verticesPool());
  EXPECT_EQ(shape.clipPolygon(empty), 0);
}

TEST(DistCalc, PlanarScaleAndStub)
{
  HxSrRndSgPlanarDistCalc calc;
  calc.addRef();
  calc.setup({0, 0, 0}, {0, 0, 2});
  EXPECT_EQ(calc.distance({5, 5, 3}), 6.0);
  EXPECT_EQ(calc.distance({0, 0, -1}), -2.0);
  calc.transform(HxGeMatrix3d::scaling(3)); // world distances triple
  EXPECT_NEAR(calc.distance({0, 0, 3}), 6.0, 1e-12);
  EXPECT_EQ(HxSrRndSgDistCalc::distCalcStub()->distance({1, 2, 3}), 0.0);
}

TEST(ExtentsCorrection, WidensOnlyThinAxes)
{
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

} // namespace
