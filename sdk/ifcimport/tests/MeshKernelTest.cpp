#include "ProcessCpuTime.h"
#include "geometry/MeshBoolean.h"
#include "geometry/MeshKernel.h"
#include "geometry/Triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace ifcimport;

TEST(MeshKernel, ExtrudedRegionWithHoleEnclosesItsVolume)
{
  Region r;
  r.outer = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  r.holes = {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}};
  normalizeRegion(r);
  for (const double dz : {2.0, -2.0}) {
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
      {{1, 1, 1}, {3, 3, 3}, 15.0, 1.0, 7.0},          // corners overlap
      {{0.5, 0.5, -1}, {1.5, 1.5, 3}, 10.0, 2.0, 6.0}, // a hole through
      {{5, 5, 5}, {6, 6, 6}, 9.0, 0.0, 8.0},           // apart: nothing is split
      {{0, 0, 0}, {2, 2, 1}, 8.0, 4.0, 4.0},           // sharing faces
  };
  for (const Case& c : cases) {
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
  for (const auto& t : triangulate(r)) {
    const double a = cross(points[t[1]] - points[t[0]], points[t[2]] - points[t[0]]) * 0.5;
    EXPECT_GT(a, 0.0); // every triangle keeps the outer loop's turn
    area += a;
  }
  EXPECT_NEAR(area, signedArea(r.outer) - 2.0, 1e-9);
}

namespace {

// The sides of the mesh's triangles that no triangle runs back along, corners matched by
// position.
std::size_t openSides(const Mesh& mesh)
{
  std::map<std::array<double, 3>, std::uint32_t> corners;
  auto corner = [&](std::uint32_t i) {
    const Vec3 p = mesh.points[i];
    return corners.emplace(std::array<double, 3>{p.x, p.y, p.z}, static_cast<std::uint32_t>(corners.size()))
        .first->second;
  };
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> sides;
  for (const auto& t : mesh.triangles)
    for (int k = 0; k < 3; ++k)
      ++sides[{corner(t[k]), corner(t[(k + 1) % 3])}];
  std::size_t open = 0;
  for (const auto& [side, count] : sides) {
    const auto back = sides.find({side.second, side.first});
    open += back == sides.end() || back->second != count;
  }
  return open;
}

} // namespace

TEST(MeshKernel, CutSolidsStayClosed)
{
  // A wall with a window through it and a notch out of its top, and a block with a corner off.
  const Mesh wall = boxMesh({0, 0, 0}, {4, 0.3, 3});
  Mesh cut = booleanOf(wall, boxMesh({1, -1, 1}, {2, 1, 2}), BooleanOp::Difference);
  cut = booleanOf(cut, boxMesh({2.5, -1, 2.5}, {3, 1, 4}), BooleanOp::Difference);
  EXPECT_EQ(openSides(cut), 0u);
  EXPECT_NEAR(cut.volume(), 4 * 0.3 * 3 - 0.3 - 0.5 * 0.3 * 0.5, 1e-9);
  const Mesh corner = booleanOf(boxMesh({0, 0, 0}, {2, 2, 2}), boxMesh({1, 1, 1}, {3, 3, 3}), BooleanOp::Difference);
  EXPECT_EQ(openSides(corner), 0u);
}

// A star of many spikes (half its points reflex) is cut into ears that cover it, in time about
// linear in its points: 128,000 points take a fraction of a second (cutting ears by a search
// of the whole ring took over a minute).
TEST(MeshKernel, LargeProfilesTriangulateInAboutLinearTime)
{
  constexpr std::size_t kPoints = 128000;
  Region r;
  for (std::size_t i = 0; i < kPoints; ++i) {
    const double angle = 2 * kPi * static_cast<double>(i) / static_cast<double>(kPoints);
    const double radius = i % 2 ? 0.9 : 1.0;
    r.outer.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  const double start = hfn::test::processCpuSeconds();
  const auto triangles = triangulate(r);
  EXPECT_LT(hfn::test::processCpuSeconds() - start, 10.0);
  double area = 0.0;
  for (const auto& t : triangles)
    area += cross(r.outer[t[1]] - r.outer[t[0]], r.outer[t[2]] - r.outer[t[0]]) * 0.5;
  EXPECT_EQ(triangles.size(), kPoints - 2);
  EXPECT_NEAR(area, signedArea(r.outer), 1e-9);
}
