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

// A sphere of `around` segments round and half as many up, `around * around` triangles.
Mesh sphereMesh(unsigned around, double radius, Vec3 centre)
{
  Mesh mesh;
  const unsigned up = around / 2;
  for (unsigned k = 0; k <= up; ++k)
    for (unsigned i = 0; i < around; ++i) {
      const double phi = -kPi / 2 + kPi * k / up, theta = 2 * kPi * i / around;
      mesh.points.push_back(
          centre + Vec3{std::cos(phi) * std::cos(theta), std::cos(phi) * std::sin(theta), std::sin(phi)} * radius);
    }
  for (unsigned k = 0; k < up; ++k)
    for (unsigned i = 0; i < around; ++i) {
      const unsigned a = k * around + i, b = k * around + (i + 1) % around;
      const unsigned c = (k + 1) * around + (i + 1) % around, d = (k + 1) * around + i;
      mesh.triangles.push_back({a, b, c});
      mesh.triangles.push_back({a, c, d});
    }
  return mesh;
}

double areaOf(const Mesh& m)
{
  double area = 0.0;
  for (const auto& t : m.triangles)
    area += length(cross(m.points[t[1]] - m.points[t[0]], m.points[t[2]] - m.points[t[0]])) / 2;
  return area;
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

// Cutting many openings at once encloses what cutting them one after the other does, and
// leaves the shell closed: cutters that overlap are joined first, a cutter apart cuts nothing.
TEST(MeshKernel, CuttersSubtractedInOnePassLeaveAClosedShell)
{
  const Mesh wall = boxMesh({0, 0, 0}, {4, 0.3, 3});
  const struct
  {
    const char* name;
    std::vector<Mesh> cutters;
    double volume;
  } cases[] = {
      {"a window and a notch",
       {boxMesh({1, -1, 1}, {2, 1, 2}), boxMesh({2.5, -1, 2.5}, {3, 1, 4})},
       3.6 - 0.3 - 0.5 * 0.3 * 0.5},
      {"windows that overlap",
       {boxMesh({1, -1, 1}, {2, 1, 2}), boxMesh({1.5, -1, 1.5}, {2.5, 1, 2.5})},
       3.6 - 0.3 * (2 - 0.25)},
      {"a void within and a cutter apart",
       {boxMesh({1, 0.1, 1}, {2, 0.2, 2}), boxMesh({5, 0, 0}, {6, 1, 1}), boxMesh({3, -1, 1}, {3.5, 1, 2})},
       3.6 - 0.1 - 0.5 * 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CutFailure> failures;
    const Mesh cut = subtractAll(wall, c.cutters, failures);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(openSides(cut), 0u);
    EXPECT_NEAR(cut.volume(), c.volume, 1e-9);
  }
  // A cutter with a coordinate that is not a number is named and the others are cut.
  Mesh broken = boxMesh({1, -1, 1}, {2, 1, 2});
  broken.points[0].x = std::nan("");
  std::vector<CutFailure> failures;
  const Mesh cut = subtractAll(wall, {boxMesh({3, -1, 1}, {3.5, 1, 2}), broken}, failures);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures.front().cutter, 1u);
  EXPECT_NEAR(cut.volume(), 3.6 - 0.5 * 0.3, 1e-9);
}

// Sorting only the polygons near the other operand through the trees, and judging the rest
// whole, encloses what the trees of both whole operands enclose: the same volume, surface
// and box, closed where the other is.
TEST(MeshKernel, BooleansNearTheSurfaceOnlyMatchTheWholeTrees)
{
  const Mesh box = boxMesh({0, 0, 0}, {2, 2, 2});
  const Mesh ball = sphereMesh(24, 1.0, {0, 0, 0});
  const struct
  {
    const char* name;
    Mesh a, b;
  } pairs[] = {
      {"corners overlap", box, boxMesh({1, 1, 1}, {3, 3, 3})},
      {"shared faces", box, boxMesh({0, 0, 0}, {2, 2, 1})},
      {"a hole through", box, boxMesh({0.5, 0.5, -1}, {1.5, 1.5, 3})},
      {"a box within", box, boxMesh({0.5, 0.5, 0.5}, {1.5, 1.5, 1.5})},
      {"balls apart by less than a radius", ball, sphereMesh(24, 0.5, {0.8, 0, 0})},
      {"a ball through a box's face", box, sphereMesh(16, 0.7, {2, 1, 1})},
      {"a wall and a window flush with its face", boxMesh({0, 0, 0}, {4, 0.3, 3}), boxMesh({1, 0, 1}, {2, 1, 2})},
  };
  for (const auto& pair : pairs)
    for (const BooleanOp op : {BooleanOp::Union, BooleanOp::Intersection, BooleanOp::Difference}) {
      SCOPED_TRACE(std::string(pair.name) + " " + std::to_string(static_cast<int>(op)));
      const Mesh near = booleanOf(pair.a, pair.b, op);
      const Mesh whole = booleanOf(pair.a, pair.b, op, BooleanScope::Everything);
      EXPECT_NEAR(near.volume(), whole.volume(), 1e-9);
      EXPECT_NEAR(areaOf(near), areaOf(whole), 1e-9);
      const Box3 nearBox = near.bounds(), wholeBox = whole.bounds();
      EXPECT_EQ(nearBox.isEmpty(), wholeBox.isEmpty());
      if (!nearBox.isEmpty() && !wholeBox.isEmpty()) {
        EXPECT_NEAR(length(nearBox.min - wholeBox.min) + length(nearBox.max - wholeBox.max), 0.0, 1e-9);
      }
      EXPECT_EQ(openSides(near) == 0, openSides(whole) == 0);
    }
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

// Two blocks in one mesh, stacked face to face, with a pocket cut from below: the faces where
// they meet bound nothing, and the cut leaves neither of them.
TEST(MeshKernel, ACutLeavesNoFacesThatBoundNothing)
{
  Mesh stacked = boxMesh({0, 0, 0}, {1, 1, 1});
  stacked.append(boxMesh({0, 0, 1}, {1, 1, 2}));
  const Mesh cut = booleanOf(stacked, boxMesh({0.25, 0.25, -1}, {0.75, 0.75, 0.5}), BooleanOp::Difference);
  EXPECT_NEAR(cut.volume(), 2.0 - 0.125, 1e-9);
  double area = 0.0;
  for (const auto& t : cut.triangles)
    area += length(cross(cut.points[t[1]] - cut.points[t[0]], cut.points[t[2]] - cut.points[t[0]])) / 2;
  // The block's outside, the pocket's walls and its ceiling.
  EXPECT_NEAR(area, 10.0 - 0.25 + 4 * 0.5 * 0.5 + 0.25, 1e-9);
}
