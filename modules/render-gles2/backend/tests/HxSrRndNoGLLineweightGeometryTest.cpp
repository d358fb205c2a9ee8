#include "lineweights/HxSrRndNoGLLineweightGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using Geometry = HxSrRndNoGLLineweightGeometry;
using Vec3 = Geometry::Vec3;

namespace {

const Geometry::RowMask kColor = 1u << 1;

std::vector<float> segments(unsigned count, Geometry::RowMask rows)
{
  std::vector<float> packed;
  const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  std::array<const float*, Geometry::kNumRows> data{};
  data[1] = color;
  for (unsigned i = 0; i < count; ++i) {
    Geometry::packExtendedPoint(packed, {float(i), 0, 0}, rows, data);
    Geometry::packExtendedPoint(packed, {float(i), 1, 0}, rows, data);
  }
  return packed;
}

Vec3 vertex(const std::vector<float>& strip, std::size_t i)
{
  return {strip[3 * i], strip[3 * i + 1], strip[3 * i + 2]};
}

} // namespace

TEST(HxSrRndNoGLLineweightGeometry, CircleTablesFollowTheLineweight)
{
  EXPECT_EQ(Geometry::circlePoints(2.0f), 3u);
  EXPECT_EQ(Geometry::circlePoints(20.0f), 14u);
  EXPECT_EQ(Geometry::circlePoints(7.5f), 7u);
  Geometry::CircleTables tables;
  const auto& table = tables.circle(5);
  ASSERT_EQ(table.size(), 10u);
  EXPECT_NEAR(table[0].y, 1.0f, 1e-6f);
  EXPECT_NEAR(table[2].x, 1.0f, 1e-6f);
  EXPECT_NEAR(table[7].x, -1.0f, 1e-6f);
  EXPECT_EQ(&tables.circle(5), &table) << "built once";
}

TEST(HxSrRndNoGLLineweightGeometry, CapStripRunsFromTipToTip)
{
  const Vec3 p0{0, 0, 0}, p1{10, 0, 0}, d{1, 0, 0}, s{0, 1, 0};
  for (float lineweight : {3.0f, 4.0f, 9.0f}) {
    Geometry::CircleTables tables;
    const std::vector<float> strip = Geometry::lineCapStrip(lineweight, p0, p1, d, s, tables);
    const unsigned u = Geometry::circlePoints(lineweight);
    ASSERT_EQ(strip.size(), 6u * u) << lineweight;
    if (u % 2) {
      EXPECT_NEAR(vertex(strip, 0).x, -1.0f, 1e-6f) << "odd: a single tip vertex first";
      EXPECT_NEAR(vertex(strip, 2 * u - 1).x, 11.0f, 1e-6f) << "and a single tip vertex last";
    } else {
      EXPECT_NEAR(vertex(strip, 0).x, vertex(strip, 1).x, 1e-6f) << "even: a pair first";
      EXPECT_NEAR(vertex(strip, 0).y, -vertex(strip, 1).y, 1e-6f);
    }
    for (unsigned i = 0; i < 2 * u; ++i) {
      const Vec3 p = vertex(strip, i);
      const Vec3 centre = i < u ? p0 : p1;
      EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 1.0f, 1e-5f) << "on the cap circle";
    }
  }
}

TEST(HxSrRndNoGLLineweightGeometry, ExpandedBatchesSplitAndDropCapsForThinLines)
{
  auto thin = Geometry::buildExpandedBatches(segments(2, 0), 0, 1.0f);
  ASSERT_EQ(thin.size(), 1u);
  EXPECT_EQ(thin[0].indices.size(), 2u * 6u) << "body triangles only";
  auto thick = Geometry::buildExpandedBatches(segments(2, 0), 0, 4.0f);
  EXPECT_EQ(thick[0].indices.size(), 2u * 18u);
  EXPECT_EQ(thick[0].indices[18], 8u + 2u) << "the second segment starts at its base vertex";
  EXPECT_EQ(thick[0].spriteCoords[0], 4.0f);
  EXPECT_EQ(thick[0].directions[1], 1.0f);
  EXPECT_EQ(thick[0].directions[4 * 3 + 1], -1.0f);

  const auto many = Geometry::buildExpandedBatches(segments(8192, 0), 0, 3.0f);
  ASSERT_EQ(many.size(), 2u);
  EXPECT_EQ(many[0].segments, 8191u);
  EXPECT_EQ(many[1].segments, 1u);
  EXPECT_LE(many[0].positions.size() / 3, 65536u);
  EXPECT_TRUE(Geometry::buildExpandedBatches({}, 0, 3.0f).empty());
}

TEST(HxSrRndNoGLLineweightGeometry, PackedRecordsBecomePlanar)
{
  const std::vector<float> packed = segments(1, kColor);
  EXPECT_EQ(Geometry::recordSize(kColor), 7u);
  ASSERT_EQ(packed.size(), 14u);
  std::vector<float> planar;
  Geometry::replicateExtendedPoints(planar, packed, kColor, 2);
  EXPECT_EQ(planar, (std::vector<float>{0, 0, 0, 0, 1, 0, 0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1}));
  const auto batch = Geometry::buildExpandedBatches(packed, kColor, 3.0f);
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0].rows.size(), 8u * 4u);
  EXPECT_EQ(batch[0].rows[4], 0.25f);
}
