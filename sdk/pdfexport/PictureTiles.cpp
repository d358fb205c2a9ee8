/*
 * Cuts the rendered part of a picture into pixel tiles and gives each its place in the export
 * area. Both areas are put in order first, and the render area is clamped to the picture; then the
 * border pixels are trimmed, the mode picks a tile size, and a double loop walks the kept region.
 * Rows run downwards from the last while export y runs upwards. The function keeps no state
 * between calls.
 */
#include "pdfexport/PictureTiles.h"

#include "kit/HxRoundToLong.h"

#include <algorithm>

namespace SX_PDF_2D_EXPORT {
namespace {
constexpr int64_t kTileSide = 2048;
constexpr int64_t kMostBandPixels = 20000000;
constexpr int64_t kLeastBandPixels = 10000000;
} // namespace

std::vector<PictureTile> planPictureTiles(ShadedViewportExportMode mode, int64_t width, int64_t height,
                                          const PictureArea& renderArea, const PictureArea& exportArea)
{
  if (mode == ShadedViewportExportMode::kNone)
    return {};
  const double W = double(width), H = double(height);
  const double x0 = std::min(W, std::max(0.0, std::min(renderArea.x0, renderArea.x1)));
  const double x1 = std::min(W, std::max(0.0, std::max(renderArea.x0, renderArea.x1)));
  const double y0 = std::min(H, std::max(0.0, std::min(renderArea.y0, renderArea.y1)));
  const double y1 = std::min(H, std::max(0.0, std::max(renderArea.y0, renderArea.y1)));
  const int64_t w = HxRoundToLong(x1 - x0), h = HxRoundToLong(y1 - y0);
  if (w <= 2 || h <= 2)
    return {};
  const double ex0 = std::min(exportArea.x0, exportArea.x1), ex1 = std::max(exportArea.x0, exportArea.x1);
  const double ey0 = std::min(exportArea.y0, exportArea.y1), ey1 = std::max(exportArea.y0, exportArea.y1);

  // The renderer's outermost columns and rows are left out.
  const int64_t column0 = HxRoundToLong(x0) < 0 ? 0 : HxRoundToLong(x0) + 1;
  const int64_t column1 = std::min(width, HxRoundToLong(x0) + w - 1);
  const int64_t row0 = HxRoundToLong(y0) <= -2 ? 0 : HxRoundToLong(y0) + 2;
  const int64_t row1 = std::min(height, HxRoundToLong(y0) + h);
  // Trimming can use up a strip that passed the size test: in a picture 100 high, y from 97.5 to
  // 100 gives h = 3, but row0 and row1 are both 100. Leaving here also keeps the divisions below
  // from dividing by zero.
  if (column0 >= column1 || row0 >= row1)
    return {};
  const int64_t columns = column1 - column0, rows = row1 - row0;

  int64_t tileWidth = columns, tileHeight = rows;
  if (mode == ShadedViewportExportMode::kTiles)
    tileWidth = tileHeight = kTileSide;
  else if (mode == ShadedViewportExportMode::kBands) {
    // Either halved down to the most or doubled up to the least, never both: a band that
    // halving took below the least stays there.
    if (tileWidth * tileHeight > kMostBandPixels)
      while (tileHeight > 1 && tileWidth * tileHeight > kMostBandPixels)
        tileHeight /= 2;
    else
      while (tileWidth * tileHeight < kLeastBandPixels && tileHeight < rows)
        tileHeight *= 2;
  }
  const double dx = (ex1 - ex0) / double(columns), dy = (ey1 - ey0) / double(rows);

  std::vector<PictureTile> tiles;
  double y = ey0;
  for (int64_t top = row1; row0 < top;) {
    const int64_t bottom = std::max(row0, top - tileHeight);
    const double yBottom = y;
    // Each step starts from the edge already rounded, so neighbours meet without gaps, but the
    // last edge can miss the area's end. With 4998 columns over 6000 units, x goes 0, 2459, 4918,
    // 6001.
    y = double(HxRoundToLong(y + double(top - bottom) * dy));
    double x = ex0;
    for (int64_t column = column0; column < column1;) {
      const int64_t columnEnd = std::min(column1, column + tileWidth);
      const double xEnd = double(HxRoundToLong(x + double(columnEnd - column) * dx));
      tiles.push_back({column, columnEnd, top, bottom, x, yBottom, xEnd, y});
      column = columnEnd;
      x = xEnd;
    }
    top = bottom;
  }
  return tiles;
}

} // namespace SX_PDF_2D_EXPORT
