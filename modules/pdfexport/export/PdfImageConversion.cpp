/*
 * Turns a raster image into the packed pixel and alpha bytes of a PDF image, and works out the
 * background colour to lay under it, both by the same colour policy. For policies 1 and 2 the
 * pixels are read through a raster transformer wrapped around the source, otherwise straight from
 * it. The two calls share no state.
 */
#include "export/PdfImageConversion.h"

#include "gi/HxGiRasterTransformers.h"

#include <memory>

namespace SX_PDF_2D_EXPORT {

namespace {
int luminance(uint32_t rgb)
{
  // The weights add up to 100, so the result runs from 0 to 25500: a hundred times the grey level,
  // in whole numbers.
  return 30 * int(rgb & 0xFF) + 59 * int((rgb >> 8) & 0xFF) + 11 * int((rgb >> 16) & 0xFF);
}
} // namespace

uint32_t imageBackground(uint32_t ink, uint32_t background, int colorPolicy)
{
  const uint32_t top = background & 0xFF000000;
  if (colorPolicy == 1)
    return luminance(ink) > luminance(background) ? top : top | 0xFFFFFF;
  if (colorPolicy == 2) {
    // Adding 50 rounds to the nearest grey: pure red gives 7650, then 7700 / 100 = 77.
    const uint32_t grey = uint32_t((luminance(background) + 50) / 100);
    return top | grey | grey << 8 | grey << 16;
  }
  return background;
}

SX_PDF::PDFImageData dcImageToPdfImage(const HxGiRasterImage& image, int colorPolicy, int monochromeThreshold)
{
  // The transformers share the image without owning it: it outlives this call.
  const HxGiRasterImagePtr pSource(std::shared_ptr<void>(), &image);
  std::unique_ptr<HxGiRasterImageWrapper> pTransformer;
  if (colorPolicy == 1) {
    auto pMonochrome = std::make_unique<HxGiMonochromaticRasterTransformer>();
    pMonochrome->setThreshold(monochromeThreshold);
    pTransformer = std::move(pMonochrome);
  } else if (colorPolicy == 2)
    pTransformer = std::make_unique<HxGiGrayscaleRasterTransformer>();
  if (pTransformer)
    pTransformer->setOriginal(pSource);
  const HxGiRasterImage& pixels = pTransformer ? *pTransformer : image;

  SX_PDF::PDFImageData data;
  data.width = int(pixels.pixelWidth());
  data.height = int(pixels.pixelHeight());
  data.components = colorPolicy == 0 ? 3 : 1;
  const unsigned bytes = pixels.colorDepth() / 8;
  const bool withAlpha = bytes == 4;
  data.pixels.reserve(size_t(data.width) * size_t(data.height) * size_t(data.components));
  if (withAlpha)
    data.alpha.reserve(size_t(data.width) * size_t(data.height));
  for (unsigned row = 0; row < pixels.pixelHeight(); ++row) {
    const uint8_t* line = pixels.scanLine(row);
    for (unsigned x = 0; x < pixels.pixelWidth(); ++x) {
      const uint8_t* p = line + bytes * x;
      // Takes the pixel's first three bytes, or its first one for a grey channel, while the step
      // to the next pixel stays the full depth.
      data.pixels.append(reinterpret_cast<const char*>(p), size_t(data.components));
      if (withAlpha)
        data.alpha += char(p[3]);
    }
  }
  return data;
}

} // namespace SX_PDF_2D_EXPORT
