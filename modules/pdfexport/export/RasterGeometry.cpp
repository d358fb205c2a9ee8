/*
 * Captures the raster image sent to a vectorizer output: construction makes this object the
 * destination, rasterImageProc fills the record, and destruction puts the earlier destination
 * back.
 */
#include "export/RasterGeometry.h"

#include <memory>

namespace SX_PDF_2D_EXPORT {
RasterGeometry::RasterGeometry(ImageData& imageData, HxGsBaseVectorizer::Output& output)
    : m_pImageData(&imageData), m_pOutput(&output), m_pPrevGeometry(output.destGeometry())
{
  output.setDestGeometry(*this);
}

RasterGeometry::~RasterGeometry()
{
  if (m_pPrevGeometry)
    m_pOutput->setDestGeometry(*m_pPrevGeometry);
}

void RasterGeometry::rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                     const HxGiRasterImage* pImage, const HxGePoint2d*, unsigned, bool, double, double,
                                     double)
{
  if (!pImage)
    return;
  // With a height of 10 pixels and v = (0, 2, 0), an origin at y = 5 moves to y = 25, and the
  // stored row step is (0, -2, 0).
  m_pImageData->m_origin = origin + v * double(pImage->pixelHeight());
  m_pImageData->m_u = u;
  m_pImageData->m_v = -v;
  // A copy of the pixels: the image that arrives belongs to whoever drew it.
  m_pImageData->m_pImage = pImage->convert({pImage->pixelWidth(), pImage->pixelHeight(), 24});
}

} // namespace SX_PDF_2D_EXPORT
