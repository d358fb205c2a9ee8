#include "export/ImageResampling.h"

#include <algorithm>
#include <cmath>

namespace SX_PDF_2D_EXPORT
{
namespace
{
constexpr double kMostUpsampledBytes = 8e7;
}

bool resampledImageSize(unsigned width, unsigned height, double pixelUnits, double geomDPI, double targetDPI,
                        bool upsample, unsigned& newWidth, unsigned& newHeight)
{
  if (width == 0 || height == 0 || !(pixelUnits > 0.0) || !(targetDPI > 0.0))
    return false;
  const double t = std::round(geomDPI / pixelUnits);
  const bool down = t > targetDPI + 0.1 * t;
  const bool up = upsample && t < targetDPI - 0.1 * t;
  if (!(t > 0.0) || (!down && !up))
    return false;
  double s = targetDPI / t;
  if (s > 1.0)
  {
    const double bytes = double(height) * double(width) * 3.0;
    while (s * s * bytes > kMostUpsampledBytes)
      s -= s / 10.0;
  }
  newWidth = unsigned(std::max(1.0, std::round(width * s)));
  newHeight = unsigned(std::max(1.0, std::round(height * s)));
  return newWidth != width || newHeight != height;
}

HxGiRasterImageRGB resampleImage(const HxGiRasterImage& image, unsigned width, unsigned height)
{
  HxGiRasterImageRGB result(width, height, image.sourceFileName());
  const unsigned sourceWidth = image.pixelWidth(), sourceHeight = image.pixelHeight();
  if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
    return result;
  for (unsigned y = 0; y < height; ++y)
  {
    // The source rows and columns under this pixel: at least one each.
    const unsigned row0 = unsigned(uint64_t(y) * sourceHeight / height);
    const unsigned row1 = std::max(row0 + 1, unsigned(uint64_t(y + 1) * sourceHeight / height));
    for (unsigned x = 0; x < width; ++x)
    {
      const unsigned column0 = unsigned(uint64_t(x) * sourceWidth / width);
      const unsigned column1 = std::max(column0 + 1, unsigned(uint64_t(x + 1) * sourceWidth / width));
      uint64_t sum[3] = {0, 0, 0};
      for (unsigned r = row0; r < row1; ++r)
      {
        const uint8_t* line = image.scanLine(r);
        for (unsigned c = column0; c < column1; ++c)
          for (int k = 0; k < 3; ++k)
            sum[k] += line[3 * c + k];
      }
      const uint64_t n = uint64_t(row1 - row0) * (column1 - column0);
      result.setPixel(x, y, uint8_t((sum[0] + n / 2) / n), uint8_t((sum[1] + n / 2) / n),
                      uint8_t((sum[2] + n / 2) / n));
    }
  }
  return result;
}

} // namespace SX_PDF_2D_EXPORT
