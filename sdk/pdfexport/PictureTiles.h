#pragma once

#include <cstdint>
#include <vector>

namespace SX_PDF_2D_EXPORT
{

// How a rendered viewport goes out as pictures.
enum class ShadedViewportExportMode
{
  kNone = 0,
  // Tiles of 2048 x 2048 pixels.
  kTiles = 1,
  // Bands as wide as the region of 10 to 20 million pixels each.
  kBands = 2,
  kWhole = 3,
};

// One tile of a rendered picture: its pixel columns [column, columnEnd) and rows
// [rowEnd, row) (rows counted down from the picture's last), and where it goes in export
// units.
struct PictureTile
{
  int64_t column = 0, columnEnd = 0;
  int64_t row = 0, rowEnd = 0;
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};

// A rectangle given by its corners in any order.
struct PictureArea
{
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

// The tiles that cover the rendered area of a width x height picture placed over the
// export area, bands from the picture's last row up; adjacent tiles share their rounded
// edges. Empty when the rendered area is two pixels or less either way.
std::vector<PictureTile> planPictureTiles(ShadedViewportExportMode mode, int64_t width, int64_t height,
                                          const PictureArea& renderArea, const PictureArea& exportArea);

} // namespace SX_PDF_2D_EXPORT
