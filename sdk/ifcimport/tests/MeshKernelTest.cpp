#include "geometry/MeshBoolean.h"
#include "geometry/MeshKernel.h"
#include "geometry/Triangulator.h"

#include <gtest/gtest.h>

using namespace ifcimport;

TEST(MeshKernel, ExtrudedRegionWithHoleEnclosesItsVolume)
{
  Region r;
  r.outer = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  r.holes = {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}};
  normalizeRegion(r);
  for (const double dz : {2.0, -2.0})
  {
    const Mesh m = extrudeRegion(r, {0, 0, dz > 0 ? 1.0 : -1.0}, std::fabs(dz));
    EXPECT_NEAR(m.volume(), (12.0 - 1.0) * 2.0, 1e-9) << dz;
  }
}

TEST(MeshKernel, BooleansOfBoxesKeepTheirVolumes)
{
  const Mesh a = boxMesh({0, 0, 0}, {2, 2, 2});
  struct Case
  {
    Vec3 min, max;
    double unite, intersect, subtract;
  };
  const Case cases[] = {
    {{1, 1, 1}, {3, 3, 3}, 15.0, 1.0, 7.0},       // corners overlap
    {{0.5, 0.5, -1}, {1.5, 1.5, 3}, 10.0, 2.0, 6.0}, // a hole through
    {{5, 5, 5}, {6, 6, 6}, 9.0, 0.0, 8.0},          // apart: nothing is split
    {{0, 0, 0}, {2, 2, 1}, 8.0, 4.0, 4.0},          // sharing faces
  };
  for (const Case& c : cases)
  {
    const Mesh b = boxMesh(c.min, c.max);
    EXPECT_NEAR(booleanOf(a, b, BooleanOp::Union).volume(), c.unite, 1e-9);
    EXPECT_NEAR(booleanOf(a, b, BooleanOp::Intersection).volume(), c.intersect, 1e-9);
    EXPECT_NEAR(booleanOf(a, b, BooleanOp::Difference).volume(), c.subtract, 1e-9);
  }
}

TEST(MeshKernel, TriangulationCoversRegionsWithHoles)
{
  Region r;
  r.outer = {{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}; // a notch on top
  r.holes = {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {{7, 1}, {8, 1}, {8, 2}, {7, 2}}};
  normalizeRegion(r);
  std::vector<Vec2> points = r.outer;
  for (const auto& h : r.holes)
    points.insert(points.end(), h.begin(), h.end());
  double area = 0.0;
  for (const auto& t : triangulate(r))
  {
    const double a = cross(points[t[1]] - points[t[0]], points[t[2]] - points[t[0]]) * 0.5;
    EXPECT_GT(a, 0.0); // every triangle keeps the outer loop's turn
    area += a;
  }
  EXPECT_NEAR(area, signedArea(r.outer) - 2.0, 1e-9);
}
