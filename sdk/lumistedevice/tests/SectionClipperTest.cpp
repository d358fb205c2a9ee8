// Cutting batches by planes: what remains, and the normals and colours along the cuts.
#include "renderer/SectionClipper.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lumistedevice;

namespace {

// The plane x = 1, keeping x >= 1.
const HxGePlane kKeepRight(HxGePoint3d(1, 0, 0), HxGeVector3d(0, 1, 0), HxGeVector3d(0, 0, 1));

DisplayBatch batchOf(DisplayBatch::Kind kind, std::vector<float> positions, std::vector<std::uint32_t> colors = {})
{
  DisplayBatch batch;
  batch.kind = kind;
  batch.positions = std::move(positions);
  batch.colors = std::move(colors);
  return batch;
}

} // namespace

TEST(SectionClipperTest, TrianglesSegmentsAndPointsKeepWhatLiesAboveThePlanes)
{
  // A triangle from x = 0 to x = 2 with its apex on the right: a smaller triangle remains.
  DisplayBatch triangle = batchOf(DisplayBatch::kTriangles, {0, 0, 0, 2, 0, 0, 0, 2, 0}, {0x000000, 0x0000C8, 0x000000});
  triangle.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  const DisplayBatch cutTriangle = clippedBatch(triangle, {kKeepRight});
  ASSERT_EQ(cutTriangle.vertexCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
  {
    EXPECT_GE(cutTriangle.positions[3 * i], 1.0f - 1e-6f);
    EXPECT_FLOAT_EQ(cutTriangle.normals[3 * i + 2], 1.0f);
  }
  // The cut corners lie half way along their edges: half the red.
  std::vector<std::uint32_t> colors = cutTriangle.colors;
  std::sort(colors.begin(), colors.end());
  EXPECT_EQ(colors, (std::vector<std::uint32_t>{0x64, 0x64, 0xC8}));

  // A quad's worth of triangle across the plane becomes a quad: two triangles.
  EXPECT_EQ(clippedBatch(batchOf(DisplayBatch::kTriangles, {0, 0, 0, 2, 0, 0, 2, 2, 0}), {kKeepRight}).vertexCount(), 6u);

  struct Case
  {
    const char* what;
    DisplayBatch batch;
    std::vector<float> kept;
  };
  const Case cases[] = {
      {"a segment across is shortened", batchOf(DisplayBatch::kLines, {0, 0, 0, 3, 0, 0}), {1, 0, 0, 3, 0, 0}},
      {"a segment below goes", batchOf(DisplayBatch::kLines, {0, 0, 0, 0.5f, 1, 0}), {}},
      {"points below go", batchOf(DisplayBatch::kPoints, {0, 0, 0, 1, 5, 5, 2, 0, 0}), {1, 5, 5, 2, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clippedBatch(c.batch, {kKeepRight}).positions, c.kept) << c.what;

  // Two planes: what remains lies above both.
  const HxGePlane keepBelowTwo(HxGePoint3d(2, 0, 0), HxGeVector3d(0, 0, 1), HxGeVector3d(0, 1, 0));
  EXPECT_EQ(clippedBatch(batchOf(DisplayBatch::kLines, {0, 0, 0, 3, 0, 0}), {kKeepRight, keepBelowTwo}).positions,
            (std::vector<float>{1, 0, 0, 2, 0, 0}));
}
