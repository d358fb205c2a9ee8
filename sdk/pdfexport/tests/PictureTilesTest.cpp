#include "pdfexport/PictureTiles.h"

#include "kit/HxError.h"
#include "kit/HxRoundToLong.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SX_PDF_2D_EXPORT;

namespace {
// The tiles cover the picture's kept region once and the page area edge to edge, each tile
// edge rounded to whole export units.
void expectCover(const std::vector<PictureTile>& tiles, int64_t columns, int64_t rows, const PictureArea& area)
{
  int64_t pixels = 0;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const PictureTile& t : tiles) {
    pixels += (t.columnEnd - t.column) * (t.row - t.rowEnd);
    minX = std::min(minX, t.minX), minY = std::min(minY, t.minY);
    maxX = std::max(maxX, t.maxX), maxY = std::max(maxY, t.maxY);
  }
  EXPECT_EQ(pixels, columns * rows);
  EXPECT_DOUBLE_EQ(minX, area.x0);
  EXPECT_DOUBLE_EQ(minY, area.y0);
  EXPECT_NEAR(maxX, area.x1, 0.5 * double(tiles.size()));
  EXPECT_NEAR(maxY, area.y1, 0.5 * double(tiles.size()));
}

TEST(PictureTiles, TilesBandsAndWholePictures)
{
  const PictureArea page{0, 0, 6000, 5000};
  // 5000 x 4000 pixels keep columns 1..4999 and rows 2..4000.
  const auto tiles = planPictureTiles(ShadedViewportExportMode::kTiles, 5000, 4000, {0, 0, 5000, 4000}, page);
  ASSERT_EQ(tiles.size(), 6u);
  for (const PictureTile& t : tiles) {
    EXPECT_LE(t.columnEnd - t.column, 2048);
    EXPECT_LE(t.row - t.rowEnd, 2048);
  }
  // The first band starts at the picture's last row and the page's bottom.
  EXPECT_EQ(tiles[0].row, 4000);
  EXPECT_EQ(tiles[0].rowEnd, 4000 - 2048);
  EXPECT_EQ(tiles[0].column, 1);
  EXPECT_EQ(tiles[0].minY, 0.0);
  // Neighbours share their rounded edges.
  EXPECT_EQ(tiles[0].maxX, tiles[1].minX);
  EXPECT_EQ(tiles[0].maxY, tiles[3].minY);
  expectCover(tiles, 4998, 3998, page);

  const auto whole = planPictureTiles(ShadedViewportExportMode::kWhole, 5000, 4000, {0, 0, 5000, 4000}, page);
  ASSERT_EQ(whole.size(), 1u);
  expectCover(whole, 4998, 3998, page);

  // Bands: 9998 columns; 9998 rows halve to 1249 rows (12.5 million pixels a band).
  const auto bands = planPictureTiles(ShadedViewportExportMode::kBands, 10000, 10000, {0, 0, 10000, 10000}, page);
  ASSERT_EQ(bands.size(), 9u);
  EXPECT_EQ(bands[0].row - bands[0].rowEnd, 1249);
  expectCover(bands, 9998, 9998, page);
}

TEST(PictureTiles, SmallOrSwitchedOffPicturesGiveNoTiles)
{
  const PictureArea page{0, 0, 100, 100};
  EXPECT_TRUE(planPictureTiles(ShadedViewportExportMode::kTiles, 2, 100, {0, 0, 2, 100}, page).empty());
  EXPECT_TRUE(planPictureTiles(ShadedViewportExportMode::kNone, 100, 100, {0, 0, 100, 100}, page).empty());
  // A render area beyond the picture is cut to it.
  const auto tiles = planPictureTiles(ShadedViewportExportMode::kWhole, 100, 100, {-50, -50, 500, 500}, page);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].columnEnd - tiles[0].column, 98);
}

TEST(PictureTiles, BandsAreEitherHalvedOrDoubledNeverBoth)
{
  // 3 columns kept of 5; rows kept from the third to the last.
  const struct
  {
    int64_t height;
    int64_t bandRows;
  } cases[] = {
      // 3 x 6,666,667 exceeds 20 million; halved once it is 9,999,999 and stays there.
      {6666669, 3333333},
      // 3 x 1,000,000 is below 10 million, but no band is taller than the rows there are.
      {1000002, 1000000},
      // 3 x 4,000,000 lies between: kept whole.
      {4000002, 4000000},
  };
  for (const auto& c : cases) {
    const auto bands =
        planPictureTiles(ShadedViewportExportMode::kBands, 5, c.height, {0, 0, 5, double(c.height)}, {0, 0, 10, 10});
    ASSERT_FALSE(bands.empty()) << c.height;
    EXPECT_EQ(bands[0].columnEnd - bands[0].column, 3) << c.height;
    EXPECT_EQ(bands[0].row - bands[0].rowEnd, c.bandRows) << c.height;
  }
}

TEST(DeviceRounding, HalvesGoAwayFromZeroAndValuesBeyondTheRangeThrow)
{
  EXPECT_EQ(HxRoundToLong(2.5), 3);
  EXPECT_EQ(HxRoundToLong(-2.5), -3);
  EXPECT_EQ(HxRoundToLong(-2.4), -2);
  for (double value : {1e19, -1e19, std::nan("")}) {
    try {
      HxRoundToLong(value);
      ADD_FAILURE() << value;
    } catch (const HxError& error) {
      EXPECT_EQ(error.code(), HxResult(309)) << value;
    }
  }
}

TEST(PictureTiles, ABandWiderThanTheMostPixelsStillEnds)
{
  // 30 million columns in one row: the band height stays one row instead of reaching zero.
  const auto bands =
      planPictureTiles(ShadedViewportExportMode::kBands, 30000000, 8, {0, 0, 30000000, 8}, {0, 0, 10, 10});
  ASSERT_EQ(bands.size(), 6u);
  EXPECT_EQ(bands[0].row - bands[0].rowEnd, 1);
}
} // namespace
