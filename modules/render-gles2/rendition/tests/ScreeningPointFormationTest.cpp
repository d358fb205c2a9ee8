// The screening point formation: block layouts, and the runs and indexes of a rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "screening/HxSrRndScreeningPointFormation.h"

using F = HxSrRndScreeningPointFormation;

// Each case is set up in a fresh formation and its layout is compared field by field, then checked
// against the number of points on the surface.
TEST(ScreeningPointFormation, BlockLayouts)
{
  struct Case
  {
    F::Config config;
    uint32_t width, height;
    F::Layout expected;
  };
  const F::Config division{F::kDivisionMethod, 64, 16, 1024};
  const F::Config fixed{0, 64, 16, 1024};
  // Expected values read bw, bh, rw, rh, nx, ny, and on either axis block size times block count
  // plus the rest must give the surface size. For 100 x 50 by division that is 6 * 15 + 10 = 100
  // and 3 * 15 + 5 = 50; for the fixed 130 wide case it is 64 * 1 + 66 = 130.
  const Case cases[] = {
      {division, 100, 50, {6, 3, 10, 5, 15, 15}},
      {division, 10, 10, {1, 1, 0, 0, 10, 10}},
      {fixed, 130, 64, {64, 64, 66, 0, 1, 1}},
      {fixed, 100, 64, {100, 64, 0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    F formation;
    formation.setConfig(c.config);
    EXPECT_TRUE(formation.setup(c.width, c.height));
    const F::Layout& l = formation.layout();
    EXPECT_EQ(std::vector<uint32_t>({l.bw, l.bh, l.rw, l.rh, l.nx, l.ny}),
              std::vector<uint32_t>(
                  {c.expected.bw, c.expected.bh, c.expected.rw, c.expected.rh, c.expected.nx, c.expected.ny}))
        << c.width << " x " << c.height;
    EXPECT_EQ(formation.floatMesh().size(), size_t(c.width) * c.height * 2);
    // For 100 x 50 the four terms are 18 * 225, 30 * 15, 30 * 15 and 50, which add up to 5000.
    EXPECT_EQ(l.full * l.nx * l.ny + l.lastColumn * l.ny + l.lastRow * l.nx + l.corner, uint64_t(c.width) * c.height)
        << "every point in exactly one block";
    EXPECT_EQ(l.corner, uint64_t(l.rw) * l.rh);
    // A second setup with an unchanged size has nothing to rebuild and answers false, so the
    // result means "changed" and not "succeeded".
    EXPECT_FALSE(formation.setup(c.width, c.height));
  }
}

TEST(ScreeningPointFormation, RunsAndIndexesCoverExactlyTheRectangle)
{
  F formation;
  F::Config config;
  config.flags = F::kDivisionMethod | F::kPixelCoordinates;
  formation.setConfig(config);
  formation.setup(100, 50);
  const std::vector<float>& mesh = formation.floatMesh();
  F::QueryInfo info;
  // The surface's last column is 99, so a rectangle starting at x 100 misses it and the query is
  // refused.
  EXPECT_FALSE(formation.computeQuery({{100, 0}, {120, 10}}, info));
  ASSERT_TRUE(formation.computeQuery({{0, 0}, {99, 49}}, info));
  EXPECT_EQ(info.flags, uint32_t(F::kValid | F::kWholeSurface));
  EXPECT_EQ(info.insidePoints, 5000u);

  // One rectangle cuts through blocks on its sides, one ends at the surface's far corner and one
  // starts at the origin. Counted half-open they hold 33 * 16 = 528, 10 * 6 = 60 and 5 * 2 = 10
  // points.
  const HxGsDCRect rects[] = {{{7, 4}, {40, 20}}, {{90, 44}, {100, 50}}, {{0, 0}, {5, 2}}};
  for (const HxGsDCRect& rect : rects) {
    ASSERT_TRUE(formation.computeQuery(rect, info));
    const std::vector<uint32_t>& indexes = formation.computeQueryIndexes(rect, info);
    // One flag for each of the 100 * 50 points. The runs may take in points beside the rectangle;
    // the test just requires that no indexed point falls outside them.
    std::vector<bool> inRun(5000, false);
    F::QueryBlocksIterator it;
    formation.beginQueryInfoIterator(info, it);
    while (formation.nextQueryInfoIterator(info, it))
      for (uint64_t p = it.firstPoint; p < it.firstPoint + it.numPoints; ++p)
        inRun[p] = true;
    size_t expected = 0;
    for (int64_t y = rect.m_min.y; y < std::min<int64_t>(rect.m_max.y, 50); ++y)
      for (int64_t x = rect.m_min.x; x < std::min<int64_t>(rect.m_max.x, 100); ++x)
        ++expected;
    EXPECT_EQ(indexes.size(), expected);
    // With 5000 points an index fits into 16 bits, so the short list must match the 32-bit one
    // entry for entry.
    const std::vector<uint16_t>& shorts = formation.computeQueryShortIndexes(rect, info);
    EXPECT_EQ(std::vector<uint32_t>(shorts.begin(), shorts.end()), indexes);
    for (uint32_t index : indexes) {
      // The mesh stores pixel centres here, so column 7 is held as 7.5 and taking off 0.5 gives
      // back the pixel number.
      float x = mesh[2 * index] - 0.5f, y = mesh[2 * index + 1] - 0.5f;
      EXPECT_TRUE(x >= rect.m_min.x && x < rect.m_max.x && y >= rect.m_min.y && y < rect.m_max.y) << x << "," << y;
      EXPECT_TRUE(inRun[index]) << "an inside point outside the block-row runs";
    }
  }
}

TEST(ScreeningPointFormation, BlockClipsGiveThePartOfEachBlockInsideTheRectangle)
{
  F formation; // 100 x 50: blocks of 6 x 3, an extra column 10 wide and an extra row 5 high
  formation.setup(100, 50);
  struct Case
  {
    HxGsDCRect rect;
    int64_t column, row;
    uint64_t firstPoint;
    uint32_t flags, width, height, insideX, insideWidth, insideY, insideHeight;
  };
  // A row of blocks holds 100 * 3 = 300 points and a full block 18, hence 300 + 18 for block 1,1.
  // That block spans x 6 to 11 and y 3 to 5, so a rectangle from 7,4 leaves 5 x 2 points starting
  // at 1,1 inside it. Corner block 15,15 begins at 15 * 300 + 15 * 30 = 4950.
  const Case cases[] = {
      {{{7, 4}, {40, 20}}, 1, 1, 300 + 18, F::kLeftInside | F::kTopInside, 6, 3, 1, 5, 1, 2},
      {{{7, 4}, {40, 20}}, 6, 6, 6 * 300 + 6 * 18, F::kRightInside | F::kBottomInside, 6, 3, 0, 4, 0, 2},
      {{{7, 4}, {40, 20}}, 3, 2, 2 * 300 + 3 * 18, 0, 6, 3, 0, 6, 0, 3},
      {{{90, 44}, {100, 50}}, 15, 15, 4950, 0, 10, 5, 0, 10, 0, 5},
      {{{95, 46}, {97, 48}}, 15, 15, 4950, 0x3c, 10, 5, 5, 2, 1, 2},
  };
  for (const Case& c : cases) {
    F::BlockClipInfo clip;
    formation.computeBlockClipInfo(c.rect, c.column, c.row, clip);
    EXPECT_EQ(std::vector<uint64_t>({clip.firstPoint, clip.flags, clip.width, clip.height, clip.insideX,
                                     clip.insideWidth, clip.insideY, clip.insideHeight}),
              std::vector<uint64_t>(
                  {c.firstPoint, c.flags, c.width, c.height, c.insideX, c.insideWidth, c.insideY, c.insideHeight}))
        << c.column << "," << c.row;
  }
}
