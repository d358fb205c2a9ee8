// Pictures the device renders for shaded viewports, as the page shows them.
#include "export/PDF2dExportGeometry.h"

#include "export/PdfExportParamsHolder.h"

namespace SX_PDF_2D_EXPORT {

bool PDF2dExportGeometry::transformImage(const SX_PDF::PDFImageData& source, SX_PDF::PDFImageData& result,
                                         uint32_t background) const
{
  if (!m_pParamsHolder || !m_pParamsHolder->params().m_transformTrueColorImages || source.components != 3)
    return false;
  result = source;
  makeBgTransparent(result, background);
  return true;
}

void PDF2dExportGeometry::makeBgTransparent(SX_PDF::PDFImageData& image, uint32_t background)
{
  // Pixels of the background colour become see-through, so that the picture hides only
  // what it draws.
  const size_t pixels = size_t(image.width) * size_t(image.height);
  const char r = char((background >> 16) & 0xFF), g = char((background >> 8) & 0xFF), b = char(background & 0xFF);
  image.alpha.assign(pixels, char(0xFF));
  for (size_t i = 0; i < pixels && 3 * i + 2 < image.pixels.size(); ++i)
    if (image.pixels[3 * i] == r && image.pixels[3 * i + 1] == g && image.pixels[3 * i + 2] == b)
      image.alpha[i] = 0;
}

} // namespace SX_PDF_2D_EXPORT
