#include "export/PdfImageConversion.h"

#include "gi/HxGiRasterTransformers.h"

#include <memory>

namespace SX_PDF_2D_EXPORT {

SX_PDF::PDFImageData dcImageToPdfImage(const HxGiRasterImage& image, int colorPolicy)
{
  // The transformers share the image without owning it: it outlives this call.
  const HxGiRasterImagePtr pSource(std::shared_ptr<void>(), &image);
  std::unique_ptr<HxGiRasterImageWrapper> pTransformer;
  if (colorPolicy == 1)
    pTransformer = std::make_unique<HxGiMonochromaticRasterTransformer>();
  else if (colorPolicy == 2)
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
      data.pixels.append(reinterpret_cast<const char*>(p), size_t(data.components));
      if (withAlpha)
        data.alpha += char(p[3]);
    }
  }
  return data;
}

} // namespace SX_PDF_2D_EXPORT
