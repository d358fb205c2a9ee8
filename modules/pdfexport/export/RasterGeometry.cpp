#include "export/RasterGeometry.h"

#include <memory>

namespace SX_PDF_2D_EXPORT {
namespace {
// A copy of the pixels: the image that arrives belongs to whoever drew it.
HxGiRasterImagePtr copyPixels(const HxGiRasterImage& image)
{
  auto copy = std::make_shared<HxGiRasterImageRGB>(image.pixelWidth(), image.pixelHeight(), image.sourceFileName());
  const unsigned bytes = image.colorDepth() / 8;
  for (unsigned y = 0; y < image.pixelHeight(); ++y) {
    const uint8_t* row = image.scanLine(y);
    for (unsigned x = 0; x < image.pixelWidth(); ++x)
      copy->setPixel(x, y, row[bytes * x], row[bytes * x + 1], row[bytes * x + 2]);
  }
  return copy;
}
} // namespace

RasterGeometry::RasterGeometry(ImageData& imageData, HxGsBaseVectorizer::Output& output)
    : m_pImageData(&imageData), m_pOutput(&output), m_pPrevGeometry(output.destinationGeometry())
{
  output.setDestinationGeometry(*this);
}

RasterGeometry::~RasterGeometry()
{
  if (m_pPrevGeometry)
    m_pOutput->setDestinationGeometry(*m_pPrevGeometry);
}

void RasterGeometry::rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                     const HxGiRasterImage* pImage, const HxGePoint2d*, unsigned, bool, double, double,
                                     double)
{
  if (!pImage)
    return;
  m_pImageData->m_origin = origin + v * double(pImage->pixelHeight());
  m_pImageData->m_u = u;
  m_pImageData->m_v = -v;
  m_pImageData->m_pImage = pImage->colorDepth() == 32 || pImage->colorDepth() == 24 ? copyPixels(*pImage) : nullptr;
}

} // namespace SX_PDF_2D_EXPORT
