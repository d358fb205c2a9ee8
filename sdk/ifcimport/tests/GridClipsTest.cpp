#include "geometry/GridClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <cstring>
#include <string>

using namespace ifcimport;

namespace {

// The same points in the same order, to the bit: a face's triangles are cut from them.
void expectSameLoop(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected, const std::string& where)
{
  ASSERT_EQ(actual.size(), expected.size()) << where;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(std::memcmp(&actual[i], &expected[i], sizeof(Vec2)), 0)
        << where << " point " << i << ": (" << actual[i].x << ", " << actual[i].y << ") against (" << expected[i].x
        << ", " << expected[i].y << ")";
  }
}

// Rows of [0, 1] as the grid cuts them.
double rowLine(unsigned j, unsigned rows)
{
  return 0.0 + 1.0 * j / rows;
}

// A loop that wanders over rows and far past them, often along a row's own line or a point
// again, so that runs of points lie wholly below or above a row and sides end on its lines.
std::vector<Vec2> wanderingLoop(std::mt19937& random, std::size_t points, unsigned rows)
{
  std::uniform_real_distribution<double> anywhere(-0.5, 1.5), across(0.0, 1.0);
  std::uniform_int_distribution<unsigned> line(0, rows), kind(0, 5);
  std::vector<Vec2> loop;
  for (std::size_t i = 0; i < points; ++i) {
    switch (kind(random)) {
    case 0: loop.push_back({across(random), rowLine(line(random), rows)}); break;
    case 1:
      if (!loop.empty()) {
        loop.push_back(loop.back());
        break;
      }
      [[fallthrough]];
    default: loop.push_back({across(random), anywhere(random)});
    }
  }
  return loop;
}

TEST(GridClipsTest, RowPartsAreTheWholeLoopClippedToEachRow)
{
  std::mt19937 random(11);
  for (const unsigned rows : {1u, 3u, 16u, 256u})
    for (const std::size_t points : {std::size_t{4}, std::size_t{16}, std::size_t{37}, std::size_t{400}})
      for (int trial = 0; trial < 20; ++trial) {
        const std::vector<Vec2> loop = wanderingLoop(random, points, rows);
        RowParts parts(loop);
        std::vector<Vec2> part{{7.0, 7.0}}; // what it held goes
        // Every row, or every third, as a column whose cell has no outline skips its holes.
        const unsigned stride = trial % 2 ? 3 : 1;
        for (unsigned j = 0; j < rows; j += stride) {
          const double low = rowLine(j, rows), high = rowLine(j + 1, rows);
          parts.between(low, high, part);
          expectSameLoop(part, clippedBetween(loop, 1, low, high),
                         "rows " + std::to_string(rows) + ", points " + std::to_string(points) + ", trial " +
                             std::to_string(trial) + ", row " + std::to_string(j));
          if (HasFailure())
            return;
        }
      }
}

TEST(GridClipsTest, RowPartsOfALoopWithoutFiniteCoordinatesAreTheWholeLoopClipped)
{
  std::vector<Vec2> loop;
  for (int i = 0; i < 40; ++i)
    loop.push_back({std::cos(i * 0.157), std::sin(i * 0.157)});
  loop[7].y = std::numeric_limits<double>::quiet_NaN();
  loop[20].y = std::numeric_limits<double>::infinity();
  RowParts parts(loop);
  for (unsigned j = 0; j < 8; ++j) {
    const double low = -1.0 + 2.0 * j / 8, high = -1.0 + 2.0 * (j + 1) / 8;
    std::vector<Vec2> part;
    parts.between(low, high, part);
    expectSameLoop(part, clippedBetween(loop, 1, low, high), "row " + std::to_string(j));
  }
}

TEST(GridClipsTest, ClippedBetweenKeepsTheLoopWithinTheBand)
{
  // A diamond across the band [0, 1] in v: its part is the hexagon within it, corners on the lines.
  const std::vector<Vec2> diamond{{0, -1}, {1, 0.5}, {0, 2}, {-1, 0.5}};
  const std::vector<Vec2> part = clippedBetween(diamond, 1, 0.0, 1.0);
  const std::vector<Vec2> expected{{2.0 / 3, 0}, {1, 0.5}, {2.0 / 3, 1}, {-2.0 / 3, 1}, {-1, 0.5}, {-2.0 / 3, 0}};
  ASSERT_EQ(part.size(), expected.size());
  for (std::size_t i = 0; i < part.size(); ++i) {
    EXPECT_NEAR(part[i].x, expected[i].x, 1e-12) << i;
    EXPECT_NEAR(part[i].y, expected[i].y, 1e-12) << i;
  }
  EXPECT_TRUE(clippedBetween(diamond, 1, 3.0, 4.0).empty());
}

} // namespace
