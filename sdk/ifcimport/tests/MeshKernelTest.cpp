#include "ProcessCpuTime.h"
#include "geometry/FlatFaces.h"
#include "geometry/MeshBoolean.h"
#include "geometry/MeshKernel.h"
#include "geometry/MeshSeams.h"
#include "geometry/ShellOrientation.h"
#include "geometry/Triangulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

using namespace ifcimport;

TEST(MeshKernel, ExtrudedRegionWithHoleEnclosesItsVolume)
{
  Region r;
  r.outer = std::vector<Vec2>{{0, 0}, {4, 0}, {4, 3}, {0, 3}};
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
  r.outer = std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}; // a notch on top
  r.holes = {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {{7, 1}, {8, 1}, {8, 2}, {7, 2}}};
  normalizeRegion(r);
  std::vector<Vec2> points = r.outer;
  for (const auto& h : r.holes)
    points.insert(points.end(), h.begin(), h.end());
  double area = 0.0;
  std::vector<MadeCorner> made;
  for (const auto& t : triangulate(r, made)) {
    const double a = cross(points[t[1]] - points[t[0]], points[t[2]] - points[t[0]]) * 0.5;
    EXPECT_GT(a, 0.0); // every triangle keeps the outer loop's turn
    area += a;
  }
  EXPECT_NEAR(area, signedArea(r.outer) - 2.0, 1e-9);
}

// Faces as exporters write a ring: one outline, round the outside, across to the hole, round
// the hole the other way and back, the bridge's ends repeated; a hole touching the outline at
// a corner; an outline whose notch dips through its own base. Each is covered once, where it
// bounds an area (inside an odd number of times).
TEST(MeshKernel, OutlinesBridgedToTheirHolesAreCoveredAsTheirRings)
{
  constexpr int kSides = 32;
  auto circle = [](double radius, bool clockwise) {
    std::vector<Vec2> loop;
    for (int k = 0; k < kSides; ++k) {
      const double angle = 2 * M_PI * (clockwise ? -k : k) / kSides;
      loop.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return loop;
  };
  const std::vector<Vec2> outside = circle(2.0, false), inside = circle(1.0, true);
  std::vector<Vec2> bridged = outside;
  bridged.push_back(outside.front());
  bridged.insert(bridged.end(), inside.begin(), inside.end());
  bridged.push_back(inside.front());
  // A wedge-shaped hole whose tip is the outline's first corner.
  std::vector<Vec2> touching = outside;
  touching.insert(touching.end(), {{2.0, 0.0}, {1.0, -0.3}, {1.0, 0.3}});
  const double ring = signedArea(outside) + signedArea(inside), wedged = signedArea(outside) - 0.3;
  for (const auto& [name, loop, expected] :
       {std::tuple{"bridged", bridged, ring}, std::tuple{"touching", touching, wedged}}) {
    SCOPED_TRACE(name);
    Region r;
    r.outer = loop;
    double area = 0.0, unsignedArea = 0.0;
    std::vector<MadeCorner> made;
    for (const auto& t : triangulate(r, made)) {
      const double a = cross(loop[t[1]] - loop[t[0]], loop[t[2]] - loop[t[0]]) * 0.5;
      area += a;
      unsignedArea += std::fabs(a);
    }
    EXPECT_NEAR(area, expected, 1e-9);
    EXPECT_NEAR(unsignedArea, expected, 1e-9) << "triangles laid over the hole or turned";
  }

  // The notch's sides cross the base at (1.5, 0) and (2.5, 0): the parts left and right of
  // the notch are inside once, the notch itself and what lies over it not at all.
  Region crossing;
  crossing.outer = std::vector<Vec2>{{0, 0}, {4, 0}, {4, 3}, {2, -1}, {0, 3}};
  std::vector<MadeCorner> made;
  const auto triangles = triangulate(crossing, made);
  std::vector<Vec2> p = crossing.outer;
  for (const MadeCorner& m : made)
    p.push_back(m.at);
  auto coverings = [&](Vec2 q) {
    int count = 0;
    for (const auto& t : triangles) {
      EXPECT_GT(cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]), 0.0) << "a turned triangle";
      count += cross(p[t[1]] - p[t[0]], q - p[t[0]]) > 0 && cross(p[t[2]] - p[t[1]], q - p[t[1]]) > 0 &&
               cross(p[t[0]] - p[t[2]], q - p[t[2]]) > 0;
    }
    return count;
  };
  EXPECT_EQ(coverings({0.5, 1.0}), 1);
  EXPECT_EQ(coverings({3.5, 1.0}), 1);
  EXPECT_EQ(coverings({2.0, 0.5}), 0);
  EXPECT_EQ(coverings({2.0, 2.5}), 0);
}

namespace {

// Twice the area of the loop in space (Newell's normal), as a vector along its normal.
Vec3 areaNormal(const Polyline3& loop)
{
  Vec3 n;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Vec3 a = loop[i], b = loop[(i + 1) % loop.size()];
    n = n + Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  return n;
}

// A rectangle in the plane y = 0, x from x0 to x1, z from z0 to z1, either way round.
Polyline3 rectangle(double x0, double x1, double z0, double z1, bool turnedBack)
{
  Polyline3 loop = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
  if (turnedBack)
    std::reverse(loop.begin(), loop.end());
  return loop;
}

// A loop of the plane z = 0 placed so that the face's own axes are the loop's x and y.
Polyline3 inFaceAxes(const std::vector<Vec2>& loop)
{
  Polyline3 out;
  for (const Vec2 p : loop)
    out.push_back({p.y, -p.x, 0});
  return out;
}

// How much of the face the triangles cover, and how many of them are turned against the
// outer loop, beside the face's own area.
struct Coverage
{
  double covered = 0.0, area = 0.0;
  std::size_t turned = 0;
};

Coverage coverageOf(const Polyline3& outer, const std::vector<Polyline3>& holes)
{
  Coverage c;
  const Vec3 outerNormal = areaNormal(outer);
  c.area = length(outerNormal) * 0.5;
  for (const Polyline3& hole : holes)
    c.area -= length(areaNormal(hole)) * 0.5;
  Mesh mesh;
  addPlanarFace(mesh, outer, holes);
  for (const auto& t : mesh.triangles) {
    const Vec3 n = cross(mesh.points[t[1]] - mesh.points[t[0]], mesh.points[t[2]] - mesh.points[t[0]]);
    c.covered += length(n) * 0.5;
    c.turned += dot(n, outerNormal) < 0.0;
  }
  return c;
}

} // namespace

// Faces with holes in rows and columns, as a window frame's front around its panes: the
// triangles cover the face once, none of them turned (triangles laid over a pane and turned
// ones beside it balance the signed area and the volume, but draw the frame across the glass).
TEST(MeshKernel, FacesWithRowsOfHolesAreCoveredOnceWithNoTriangleTurned)
{
  struct Case
  {
    std::string name;
    Polyline3 outer;
    std::vector<Polyline3> holes;
  };
  std::vector<Case> cases = {
      // An ArchiCAD window's frame (the FZK house): two panes side by side, loops as written.
      {"frame of two panes",
       {{1, -0.05, 0}, {1, -0.05, 1.2}, {-1, -0.05, 1.2}, {-1, -0.05, 0}},
       {{{0.93, -0.05, 0.07}, {0.035, -0.05, 0.07}, {0.035, -0.05, 1.13}, {0.93, -0.05, 1.13}},
        {{-0.035, -0.05, 0.07}, {-0.93, -0.05, 0.07}, {-0.93, -0.05, 1.13}, {-0.035, -0.05, 1.13}}}},
      // The left hole's bridge looks along y = -7 from its corner: the right hole's corner on
      // that line is further than the middle hole's edge, which the bridge must not cross.
      {"corner on the bridge's line",
       inFaceAxes({{0, 0}, {0, -10}, {60, -10}, {30.5, -5}, {60, 0}}),
       {inFaceAxes({{7, -7}, {3, -7}, {3, -3}, {7, -3}}), inFaceAxes({{15, -7}, {13, -3}, {17, -3}}),
        inFaceAxes({{25, -7}, {23, -3}, {27, -3}})}},
      // At an angle, the square's lowest corner lies a rounding below the L's bridge's line:
      // that corner is met first, not the edge beyond it rising to the square's right corner.
      {"an L and a square beside a notch",
       {{0, 0, 0}, {-60, 0, 0}, {-60, -80, 0}, {-30, -40.5, 0}, {0, -80, 0}},
       {{{-25, -7, 0}, {-23, -7, 0}, {-23, -3, 0}, {-27, -3, 0}, {-27, -5, 0}, {-25, -5, 0}},
        {{-33, -27, 0}, {-33, -23, 0}, {-37, -23, 0}, {-37, -27, 0}}}},
  };
  // Grids of equal holes, their loops either way round, seen from either side.
  for (const auto& [columns, rows] : {std::pair{3, 1}, {1, 3}, {3, 3}, {10, 10}})
    for (const bool turnedBack : {false, true}) {
      Case grid{"grid", rectangle(0, 9.0 * columns + 5, 0, 9.0 * rows + 5, turnedBack), {}};
      for (int i = 0; i < columns * rows; ++i) {
        const double x = 5.0 + 9.0 * (i % columns), z = 5.0 + 9.0 * (i / columns);
        grid.holes.push_back(rectangle(x, x + 4, z, z + 4, turnedBack == (i % 2 == 0)));
      }
      cases.push_back(std::move(grid));
    }
  // The same in walls at an angle: turned into their planes, the corners of a row of holes
  // lie a rounding off the line through them.
  const std::size_t upright = cases.size();
  for (const auto& [cosine, sine] : {std::pair{0.8, 0.6}, {std::sqrt(0.75), 0.5}, {0.28, -0.96}})
    for (std::size_t k = 0; k < upright; ++k) {
      Case turned = cases[k];
      turned.name += " at an angle";
      auto turn = [cosine = cosine, sine = sine](Polyline3& loop) {
        for (Vec3& p : loop)
          p = {cosine * p.x - sine * p.y, sine * p.x + cosine * p.y, p.z};
      };
      turn(turned.outer);
      for (Polyline3& hole : turned.holes)
        turn(hole);
      cases.push_back(std::move(turned));
    }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + ", " + std::to_string(c.holes.size()) + " holes");
    const Coverage coverage = coverageOf(c.outer, c.holes);
    EXPECT_EQ(coverage.turned, 0u);
    EXPECT_NEAR(coverage.covered, coverage.area, 1e-9 * coverage.area);
  }
}

// A face means its outer bound less its holes, which IFC forbids to cross it: a hole that
// reaches out of the face, or across it, takes away just what it covers of it (even-odd
// filled the part of the hole outside), and holes that overlap take away what either covers.
// The triangles cover that exactly, with corners made where the bounds cross and none turned,
// and the face is said to be filled so.
TEST(MeshKernel, FacesWhoseHolesCrossTheirOutlineAreFilledAsTheOutlineLessTheHoles)
{
  const std::vector<Vec2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const auto box = [](double x0, double y0, double x1, double y1) {
    return inFaceAxes({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  };
  const struct
  {
    const char* what;
    std::vector<Polyline3> holes;
    double area;
    std::size_t triangles, made;
    RegionFill fill;
  } cases[] = {
      // A notched square of 8 corners.
      {"a hole reaching out of the face", {box(3, 1, 5, 3)}, 16 - 2, 6, 2, RegionFill::OuterLessHoles},
      // Two rectangles.
      {"a hole across the face", {box(1, -1, 2, 5)}, 16 - 4, 4, 4, RegionFill::OuterLessHoles},
      // A square with one hole of 8 corners.
      {"holes that overlap", {box(1, 1, 3, 3), box(2, 2, 3.5, 3.5)}, 16 - 5.25, 12, 2, RegionFill::OuterLessHoles},
      {"a hole beside the face", {box(5, 1, 6, 2)}, 16, 2, 0, RegionFill::OuterLessHoles},
      {"a hole inside the face", {box(1, 1, 2, 2)}, 16 - 1, 8, 0, RegionFill::AsBound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Polyline3 outer = inFaceAxes(square);
    Mesh mesh;
    EXPECT_EQ(addPlanarFace(mesh, outer, c.holes), c.fill);
    std::size_t given = outer.size();
    for (const Polyline3& hole : c.holes)
      given += hole.size();
    EXPECT_EQ(mesh.points.size() - given, c.made) << "corners made where the bounds cross";
    EXPECT_EQ(mesh.triangles.size(), c.triangles);
    double area = 0.0;
    for (const auto& t : mesh.triangles) {
      const Vec3 n = cross(mesh.points[t[1]] - mesh.points[t[0]], mesh.points[t[2]] - mesh.points[t[0]]);
      EXPECT_GT(dot(n, areaNormal(outer)), 0.0) << "a turned triangle";
      area += length(n) / 2;
    }
    EXPECT_NEAR(area, c.area, 1e-9);
  }
}

// Faces of random holes (squares, triangles, hexagons, L shapes, on whole units or not, their
// loops either way round and starting anywhere) in cells of outlines with notches and bulges:
// each is covered once with no triangle turned.
TEST(MeshKernel, FacesOfRandomHolesAreCoveredOnce)
{
  std::mt19937 random(20261219);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto pick = [&](int count) { return static_cast<int>(unit(random) * count) % count; };
  for (int trial = 0; trial < 3000; ++trial) {
    const int columns = 1 + pick(9), rows = 1 + pick(9), outline = pick(4);
    const bool whole = pick(2) == 0;
    const double w = 10.0 * columns, h = 10.0 * rows;
    const std::vector<std::vector<Vec2>> outlines = {{{0, 0}, {w, 0}, {w, h}, {0, h}},
                                                     {{0, 0}, {w, 0}, {w, h}, {w / 2, h}, {w / 2, h + 5}, {0, h + 5}},
                                                     {{0, 0}, {w / 2, -5}, {w, 0}, {w + 5, h / 2}, {w, h}, {0, h}},
                                                     {{0, 0}, {w, 0}, {w, h}, {w / 2, h / 2 + 0.5}, {0, h}}};
    std::vector<Polyline3> holes;
    for (int i = 0; i < columns * rows; ++i) {
      const double cx = 10.0 * (i % columns) + 5, cy = 10.0 * (i / columns) + 5;
      if (pick(5) == 0 || (outline == 3 && cy > h / 2 - 3))
        continue;
      auto at = [&](double dx, double dy) {
        const Vec2 p{cx + dx, cy + dy};
        return whole ? Vec2{std::round(p.x), std::round(p.y)} : p;
      };
      const double sx = whole ? 2 : 1 + 3 * unit(random), sy = whole ? 2 : 1 + 3 * unit(random);
      std::vector<Vec2> loop;
      switch (pick(4)) {
      case 0: loop = {at(-sx, -sy), at(sx, -sy), at(sx, sy), at(-sx, sy)}; break;
      case 1: loop = {at(-sx, -sy), at(sx, 0), at(-sx, sy)}; break;
      case 2: loop = {at(-sx, -sy), at(sx, -sy), at(sx, 0), at(0, 0), at(0, sy), at(-sx, sy)}; break;
      default:
        for (int k = 0; k < 6; ++k)
          loop.push_back(at(sx * std::cos(k * M_PI / 3), sy * std::sin(k * M_PI / 3)));
      }
      if (pick(2))
        std::reverse(loop.begin(), loop.end());
      std::rotate(loop.begin(), loop.begin() + pick(static_cast<int>(loop.size())), loop.end());
      holes.push_back(inFaceAxes(loop));
    }
    // A quarter turn at a time keeps whole units whole.
    const int quarters = pick(4);
    auto turn = [quarters](Polyline3& loop) {
      for (Vec3& p : loop)
        for (int q = 0; q < quarters; ++q)
          p = {-p.y, p.x, p.z};
    };
    Polyline3 outer3 = inFaceAxes(outlines[outline]);
    turn(outer3);
    for (Polyline3& hole : holes)
      turn(hole);
    SCOPED_TRACE("trial " + std::to_string(trial));
    const Coverage coverage = coverageOf(outer3, holes);
    ASSERT_EQ(coverage.turned, 0u);
    ASSERT_NEAR(coverage.covered, coverage.area, 1e-9 * coverage.area);
  }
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

// A unit cube whose top is two triangles along its diagonal and a sliver, the two seams from
// the corner at the origin parting by `gap` at the far end: the crack between them is a
// triangle that no face covers.
Mesh cubeWithACrack(double gap)
{
  Mesh cube = boxMesh({0, 0, 0}, {1, 1, 1});
  const auto top = [&](const std::array<std::uint32_t, 3>& t) {
    return cube.points[t[0]].z == 1 && cube.points[t[1]].z == 1 && cube.points[t[2]].z == 1;
  };
  cube.triangles.erase(std::remove_if(cube.triangles.begin(), cube.triangles.end(), top), cube.triangles.end());
  const auto add = [&](Vec3 p) {
    cube.points.push_back(p);
    return static_cast<std::uint32_t>(cube.points.size() - 1);
  };
  const std::uint32_t a = add({0, 0, 1}), b = add({1, 0, 1}), c = add({1, 1, 1}), d = add({0, 1, 1}),
                      e = add({1 - gap, 1 - gap / 2, 1});
  cube.triangles.insert(cube.triangles.end(), {{a, b, c}, {a, e, d}, {e, c, d}});
  return cube;
}

// Two unit cubes that share an edge, x = y = 1, four faces running along it; the second's face
// along it is cut a `gap` short of it, leaving a crack beside an edge the faces run along twice
// one way and once the other.
Mesh cubesWithACrackAlongTheirEdge(double gap)
{
  Mesh cubes = boxMesh({0, 0, 0}, {1, 1, 1});
  Mesh second = boxMesh({1, 1, 0}, {2, 2, 1});
  const auto onEdge = [&](std::uint32_t i) { return second.points[i].x == 1 && second.points[i].y == 1; };
  for (auto& t : second.triangles)
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t from = t[k], to = t[(k + 1) % 3], apex = t[(k + 2) % 3];
      if (!onEdge(from) || !onEdge(to) || second.points[apex].x != 1)
        continue;
      second.points.push_back({1, 1 + gap, 0.5});
      const auto p = static_cast<std::uint32_t>(second.points.size() - 1);
      t = {from, p, apex};
      second.triangles.push_back({p, to, apex});
      cubes.append(second);
      return cubes;
    }
  ADD_FAILURE() << "no face of the second cube runs along the edge";
  return cubes;
}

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
  // Two seams from one corner that part by a few times the tolerance at their far end (two
  // cuts along a curved wall's top, each rounded its own way) leave a crack, which is filled;
  // a hole as wide as the face is no crack, and stays.
  Mesh cracked = cubeWithACrack(1e-5);
  closeSeams(cracked, 1e-6);
  EXPECT_EQ(openSides(cracked), 0u);
  EXPECT_NEAR(cracked.volume(), 1.0, 1e-9);
  Mesh holed = cubeWithACrack(0.2);
  closeSeams(holed, 1e-6);
  EXPECT_EQ(openSides(holed), 3u);
  // A strip of the top left out by the splits, 0.2 wide, is covered by its outline's face; the
  // rim of an open sheet is no hole, and stays open.
  Mesh stripped = boxMesh({0, 0, 0}, {1, 1, 1});
  const auto onTop = [&](const std::array<std::uint32_t, 3>& t) {
    return stripped.points[t[0]].z == 1 && stripped.points[t[1]].z == 1 && stripped.points[t[2]].z == 1;
  };
  stripped.triangles.erase(std::remove_if(stripped.triangles.begin(), stripped.triangles.end(), onTop),
                           stripped.triangles.end());
  const auto point = [&](Vec3 p) {
    stripped.points.push_back(p);
    return static_cast<std::uint32_t>(stripped.points.size() - 1);
  };
  const std::uint32_t a = point({0, 0, 1}), b = point({1, 0, 1}), c = point({1, 1, 1}), d = point({0, 1, 1}),
                      e = point({0.4, 0, 1}), f = point({0.6, 0, 1}), g = point({0.6, 1, 1}), h = point({0.4, 1, 1});
  stripped.triangles.insert(stripped.triangles.end(), {{a, e, h}, {a, h, d}, {f, b, c}, {f, c, g}});
  finishClosed(stripped, 1e-6);
  EXPECT_EQ(openSides(stripped), 0u);
  EXPECT_NEAR(stripped.volume(), 1.0, 1e-9);
  Mesh sheet;
  sheet.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  sheet.triangles = {{0, 1, 2}, {0, 2, 3}};
  finishClosed(sheet, 1e-6);
  EXPECT_EQ(sheet.triangles.size(), 2u);
  // So is one beside an edge that two solids share, which the faces left run along twice one
  // way and once the other.
  Mesh sharing = cubesWithACrackAlongTheirEdge(5e-6);
  closeSeams(sharing, 1e-6);
  EXPECT_EQ(openSides(sharing), 0u);
  EXPECT_NEAR(sharing.volume(), 2.0, 1e-9);
}

// A crack is found as fast where one of its corners is the apex of a fan of triangles whose
// sides are all open: its sides are looked for among the fewer of those from and into a corner
// (sixteen times the fan, well under thirty-two times the time; a search through all the sides
// from the apex for each side into it made it some two hundred and fifty times). The crack is
// filled whichever of its corners the fan is at, and the fan stays open.
TEST(MeshKernel, CracksAtTheApexOfALargeOpenFanAreFilledInLinearTime)
{
  const Mesh cracked = cubeWithACrack(1e-5);
  const std::size_t cubeOpen = openSides(cracked);
  // The crack's corners: the top's corners at the origin and at (1, 1), and the one beside it.
  const std::uint32_t corners[] = {std::uint32_t(cracked.points.size() - 5), std::uint32_t(cracked.points.size() - 3),
                                   std::uint32_t(cracked.points.size() - 1)};
  const auto withFan = [&](std::uint32_t apex, std::size_t size) {
    Mesh mesh = cracked;
    for (std::size_t i = 0; i < size; ++i) {
      const double x = 5.0 + double(i);
      mesh.points.push_back({x, 0, 5});
      mesh.points.push_back({x, 1, 5});
      const auto last = std::uint32_t(mesh.points.size() - 1);
      mesh.triangles.push_back({apex, last - 1, last});
    }
    return mesh;
  };
  for (const std::uint32_t apex : corners) {
    SCOPED_TRACE(apex);
    Mesh fan = withFan(apex, 1000);
    closeSeams(fan, 1e-6);
    EXPECT_EQ(openSides(fan), 3u * 1000u);
  }
  Mesh small = withFan(corners[0], 1000), large = withFan(corners[0], 16000);
  double start = hfn::test::processCpuSeconds();
  closeSeams(small, 1e-6);
  const double smallSeconds = hfn::test::processCpuSeconds() - start;
  start = hfn::test::processCpuSeconds();
  closeSeams(large, 1e-6);
  const double largeSeconds = hfn::test::processCpuSeconds() - start;
  EXPECT_LT(largeSeconds, 32 * smallSeconds + 0.3)
      << smallSeconds << " s for 1000 fan triangles, " << largeSeconds << " s for 16000";
  EXPECT_EQ(openSides(large), 3u * 16000u);
  EXPECT_EQ(cubeOpen, 3u);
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
      // As Tekla writes a precast wall's blockouts: the first notch's side below the second's
      // floor is far from the wall's faces, yet tells the wall's face in the first notch off.
      {"two notches flush with the wall's faces and top, side by side",
       {boxMesh({1, 0, 2.5}, {2, 0.2, 3}), boxMesh({1, 0.2, 2.6}, {2, 0.3, 3})},
       3.6 - 0.2 * 0.5 - 0.1 * 0.4},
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
  std::vector<MadeCorner> made;
  const auto triangles = triangulate(r, made);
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

// A cut plate's flat faces triangulated again from their outlines have no more triangles than
// the same solid extruded from its outline, and enclose the same volume within the same box,
// closed: a window and a notch, and a round hole of many chords whose walls are faces of their own.
TEST(MeshKernel, FlatFacesOfACutAreTriangulatedFromTheirOutlines)
{
  Region notched;
  notched.outer = std::vector<Vec2>{{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 2.5}, {2.5, 2.5}, {2.5, 3}, {0, 3}};
  notched.holes = {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}};
  Region drilled;
  drilled.outer = std::vector<Vec2>{{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  drilled.holes.emplace_back();
  const unsigned chords = 24;
  for (unsigned i = 0; i < chords; ++i)
    drilled.holes.back().push_back(
        {2 + 0.5 * std::cos(2 * kPi * i / chords), 1.5 + 0.5 * std::sin(2 * kPi * i / chords)});
  Region round;
  round.outer = drilled.holes.back();
  normalizeRegion(notched);
  normalizeRegion(drilled);
  normalizeRegion(round);
  const Mesh plate = boxMesh({0, 0, 0}, {4, 3, 0.3});
  const struct
  {
    const char* name;
    Region outline;
    std::vector<Mesh> cutters;
  } cases[] = {
      {"a window and a notch", notched, {boxMesh({1, 1, -1}, {2, 2, 1}), boxMesh({2.5, 2.5, -1}, {3, 4, 1})}},
      {"a round hole", drilled, {[&] {
         Mesh m = extrudeRegion(round, {0, 0, 1}, 2.0);
         m.transform(Transform{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}});
         return m;
       }()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh cut = plate;
    for (const Mesh& cutter : c.cutters)
      cut = booleanOf(cut, cutter, BooleanOp::Difference);
    const Mesh direct = extrudeRegion(c.outline, {0, 0, 1}, 0.3);
    ASSERT_GT(cut.triangles.size(), direct.triangles.size()); // the cut's pieces, to be merged
    const double volume = cut.volume();
    const Box3 box = cut.bounds();
    mergeFlatFaces(cut, 1e-8 * 4);
    EXPECT_LE(cut.triangles.size(), direct.triangles.size());
    EXPECT_EQ(openSides(cut), 0u);
    EXPECT_NEAR(cut.volume(), volume, 1e-12);
    EXPECT_NEAR(cut.volume(), direct.volume(), 1e-9);
    const Box3 after = cut.bounds();
    EXPECT_EQ(length(after.min - box.min) + length(after.max - box.max), 0.0);
    EXPECT_NEAR(areaOf(cut), areaOf(direct), 1e-9);
  }
  // A coordinate that is no number leaves the mesh as it was; one so large that the sizes of
  // its triangles overflow is merged without adding a triangle.
  for (const double bad : {std::nan(""), 1e200}) {
    SCOPED_TRACE(bad);
    Mesh cut = booleanOf(plate, boxMesh({1, 1, -1}, {2, 2, 1}), BooleanOp::Difference);
    cut.points[cut.triangles.front()[0]].x = bad;
    const Mesh before = cut;
    mergeFlatFaces(cut, 1e-8 * 4);
    EXPECT_LE(cut.triangles.size(), before.triangles.size());
    if (std::isnan(bad)) {
      EXPECT_EQ(cut.triangles, before.triangles);
    }
  }
}

TEST(MeshKernel, OnlyClosedShellsAreTurnedToFaceOut)
{
  const auto turn = [](Mesh& m, std::size_t t) { std::swap(m.triangles[t][1], m.triangles[t][2]); };
  Mesh closed = boxMesh({0, 0, 0}, {1, 2, 3});
  turn(closed, 2);
  turn(closed, 3);
  EXPECT_TRUE(orientClosedShell(closed));
  EXPECT_NEAR(closed.volume(), 6.0, 1e-12);

  Mesh inside = boxMesh({0, 0, 0}, {1, 2, 3});
  for (std::size_t t = 0; t < inside.triangles.size(); ++t)
    turn(inside, t);
  EXPECT_TRUE(orientClosedShell(inside));
  EXPECT_NEAR(inside.volume(), 6.0, 1e-12);

  Mesh already = boxMesh({0, 0, 0}, {1, 2, 3});
  EXPECT_FALSE(orientClosedShell(already));

  // A box with a box inside it: the inner one keeps the way it is written against the outer
  // one, a cavity turned against it, a solid inside the solid turned with it, whichever way
  // the whole was written; one whose faces disagree is a cavity, as the nesting's parity says.
  const struct
  {
    const char* name;
    bool innerTurned, wholeTurned, innerFacesDisagree;
    double volume;
  } nests[] = {
      {"a cavity", true, false, false, 6.0 - 0.5},
      {"a solid inside the solid", false, false, false, 6.0 + 0.5},
      {"a cavity, inside out", true, true, false, 6.0 - 0.5},
      {"a solid inside the solid, inside out", false, true, false, 6.0 + 0.5},
      {"an inner box whose faces disagree", false, false, true, 6.0 - 0.5},
  };
  for (const auto& n : nests) {
    SCOPED_TRACE(n.name);
    Mesh outer = boxMesh({0, 0, 0}, {1, 2, 3});
    Mesh inner = boxMesh({0.25, 0.5, 1}, {0.75, 1.5, 2});
    for (std::size_t t = 0; n.innerTurned != n.wholeTurned && t < inner.triangles.size(); ++t)
      turn(inner, t);
    for (std::size_t t = 0; n.wholeTurned && t < outer.triangles.size(); ++t)
      turn(outer, t);
    if (n.innerFacesDisagree)
      turn(inner, 0);
    outer.append(inner);
    EXPECT_EQ(orientClosedShell(outer), n.wholeTurned || n.innerFacesDisagree);
    EXPECT_NEAR(outer.volume(), n.volume, 1e-12);
  }

  // Boxes each inside the next, every third turned in: each keeps the way it is written
  // against the one around it. The work of telling which lies inside which grows with the
  // square of the boxes, so that past a bound (sixteen times the boxes, well under thirty-two
  // times the time; unbounded, some two hundred and fifty times) each faces out of its own
  // solid.
  const auto nested = [&](int count) {
    Mesh boxes;
    for (int k = 1; k <= count; ++k) {
      Mesh box = boxMesh({-double(k), -double(k), -double(k)}, {double(k), double(k), double(k)});
      for (std::size_t t = 0; k % 3 == 0 && t < box.triangles.size(); ++t)
        turn(box, t);
      boxes.append(box);
    }
    return boxes;
  };
  const auto cube = [](int k) { return 8.0 * k * k * k; };
  Mesh few = nested(1000), many = nested(16000);
  double start = hfn::test::processCpuSeconds();
  orientClosedShell(few);
  const double fewSeconds = hfn::test::processCpuSeconds() - start;
  start = hfn::test::processCpuSeconds();
  orientClosedShell(many);
  const double manySeconds = hfn::test::processCpuSeconds() - start;
  EXPECT_LT(manySeconds, 32 * fewSeconds + 0.3) << fewSeconds << " s for 1000 boxes, " << manySeconds << " s for 16000";
  double asWritten = 0.0, outward = 0.0;
  for (int k = 1; k <= 16000; ++k) {
    asWritten += k > 1000 ? 0.0 : k % 3 == 0 ? -cube(k) : cube(k);
    outward += cube(k);
  }
  EXPECT_NEAR(few.volume(), asWritten, 1e-9 * cube(1000));
  EXPECT_NEAR(many.volume(), outward, 1e-9 * outward);

  // An open box, one face gone and another turned: nothing tells its outside.
  Mesh open = boxMesh({0, 0, 0}, {1, 2, 3});
  open.triangles.erase(open.triangles.begin(), open.triangles.begin() + 2);
  turn(open, 2);
  const auto given = open.triangles;
  EXPECT_FALSE(orientClosedShell(open));
  EXPECT_EQ(open.triangles, given);
}
