#include "geometry/BoxGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

using namespace ifcimport;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<Box3> scatteredBoxes(std::size_t count)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0.0, 10.0), size(0.0, 1.5);
  std::vector<Box3> boxes;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3 low{at(random), at(random), at(random)};
    boxes.push_back({low, low + Vec3{size(random), size(random), size(random)}});
  }
  return boxes;
}

std::set<std::uint32_t> overlapping(const BoxGrid& grid, const Box3& query, double tolerance)
{
  std::set<std::uint32_t> found;
  grid.visitOverlapping(query, tolerance, [&](std::uint32_t i) { found.insert(i); });
  return found;
}

// Every box that may meet the ray, as the grid hands them: a ray beside the grid's extent
// must not skip a box it would have handed.
std::set<std::uint32_t> alongAxis(const BoxGrid& grid, Vec3 from, int axis)
{
  std::set<std::uint32_t> found;
  grid.visitAlongAxis(from, axis, [&](std::uint32_t i) { found.insert(i); });
  return found;
}

bool rayMayCross(const Box3& b, Vec3 from, int axis)
{
  const double o[3] = {from.x, from.y, from.z}, lo[3] = {b.min.x, b.min.y, b.min.z},
               hi[3] = {b.max.x, b.max.y, b.max.z};
  for (int k = 0; k < 3; ++k)
    if (k == axis ? hi[k] < o[k] : (o[k] < lo[k] || o[k] > hi[k]))
      return false;
  return true;
}

} // namespace

// Queries inside, at the edge of, beside and far from the boxes' extent (and with NaN
// corners) find exactly the boxes a scan of every box finds.
TEST(BoxGrid, QueriesFindWhatAScanOfEveryBoxFinds)
{
  const std::vector<Box3> boxes = scatteredBoxes(300);
  const BoxGrid grid(boxes);
  Box3 extent;
  for (const Box3& b : boxes)
    extent.add(b);
  const Vec3 beyond = extent.max + Vec3{0.15, 0.15, 0.15}; // within 0.2 of the furthest boxes
  const struct
  {
    Box3 query;
    double tolerance;
  } cases[] = {
      {{{4, 4, 4}, {5, 5, 5}}, 0.0},
      {{{-3, -3, -3}, {-1, -1, -1}}, 0.0},
      {{{-3, -3, -3}, {-1, -1, -1}}, 1.5},
      {{{11.6, 0, 0}, {12, 10, 10}}, 0.0},
      {{{11.6, 0, 0}, {12, 10, 10}}, 0.2},
      {{{0, 0, 0}, {0, 0, 0}}, 0.0},
      {{{2, 20, 2}, {3, 30, 3}}, 1.0},
      {{{kNaN, 4, 4}, {5, 5, 5}}, 0.0},
      {{{4, 4, 4}, {5, 5, 5}}, kNaN},
      {Box3{}, 0.0},
      {{{-1e300, -1e300, -1e300}, {1e300, 1e300, 1e300}}, 0.0},
      {{{beyond.x, 0, 0}, {beyond.x + 1, 10, 10}}, 0.2},
      {{{0, 0, beyond.z}, {10, 10, beyond.z + 1}}, 0.2},
      {{beyond, beyond + Vec3{1, 1, 1}}, 0.2},
  };
  for (const auto& c : cases) {
    std::set<std::uint32_t> scanned;
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].overlaps(c.query, c.tolerance))
        scanned.insert(i);
    EXPECT_EQ(overlapping(grid, c.query, c.tolerance), scanned)
        << c.query.min.x << " " << c.query.max.x << " tolerance " << c.tolerance;
  }
}

// Rays from inside, beside and beyond the extent hand exactly the boxes a scan says they may
// cross; beside a box whose bound is NaN, they still hand every other box they may cross.
TEST(BoxGrid, RaysHandEveryBoxTheyMayCross)
{
  const std::vector<Box3> finite = scatteredBoxes(200);
  std::vector<Box3> nanBounded = finite;
  nanBounded.push_back({{kNaN, 1, 1}, {2, 2, 2}});
  const std::vector<Box3>& withNaN = nanBounded;
  for (const std::vector<Box3>* boxes : {&finite, &withNaN}) {
    const BoxGrid grid(*boxes);
    Box3 extent;
    for (const Box3& b : finite)
      extent.add(b);
    const Vec3 nearFar = extent.max - Vec3{0.5, 0.5, 0.5}; // a few boxes reach beyond it
    const Vec3 froms[] = {{5, 5, 5},    {-4, 5, 5},   {15, 5, 5},        {5, -4, 5},        {5, 5, 40},
                          {-1, -1, -1}, {11, 11, 11}, {nearFar.x, 5, 5}, {5, nearFar.y, 5}, {5, 5, nearFar.z}};
    for (const Vec3& from : froms)
      for (int axis = 0; axis < 3; ++axis) {
        std::set<std::uint32_t> scanned;
        for (std::uint32_t i = 0; i < finite.size(); ++i)
          if (rayMayCross((*boxes)[i], from, axis))
            scanned.insert(i);
        std::set<std::uint32_t> handed = alongAxis(grid, from, axis);
        handed.erase(static_cast<std::uint32_t>(finite.size())); // the NaN box, where there is one
        EXPECT_EQ(handed, scanned) << "from " << from.x << " " << from.y << " " << from.z << " along " << axis;
      }
  }
}
