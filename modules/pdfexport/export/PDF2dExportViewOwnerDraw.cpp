// Self-drawn content of an export view: embedded OLE items as their preview pictures.
#include "export/PDF2dExportView.h"

#include "dbroot/HxOleItemHandler.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportViewRecords.h"
#include "export/RasterGeometry.h"
#include "gi/HxGiRasterImage.h"
#include "gi/HxGiSelfGdiDrawable.h"
#include "gi/HxGiSelfGiDrawablePE.h"
#include "kit/HxError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SX_PDF_2D_EXPORT {
namespace {
// The OLE handler of a self-drawn item's class; null for other self-drawn content.
HxOleItemHandlerPtr oleItemHandler(const HxGiSelfGdiDrawable* pDrawable)
{
  HxRxClass* pClass = pDrawable ? pDrawable->isA() : nullptr;
  HxRxClass* pHandlerClass = HxOleItemHandler::desc();
  return pClass && pHandlerClass ? HxOleItemHandler::cast(pClass->getX(pHandlerClass).get()) : HxOleItemHandlerPtr();
}
} // namespace

bool PDF2dExportView::ownerDrawPixelSize(double deviceWidth, double deviceHeight, double geomDPI, double imageDPI,
                                         int64_t& width, int64_t& height)
{
  if (!(geomDPI > 0.0) || !(imageDPI > 0.0))
    return false;
  const double toPixels = 1.0 / (geomDPI / 72.0) / (72.0 / imageDPI);
  return ownerDrawPictureSize(deviceWidth * toPixels, deviceHeight * toPixels, width, height);
}

void PDF2dExportView::ownerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                  const HxGiSelfGdiDrawable* pDrawable, bool dcAligned, bool allowClipping)
{
  if (m_searchableTextOnly)
    return;
  if (mode() != 0 || !pDrawable)
    return;
  if (updateExtentsOnly())
    return HxGsBaseVectorizer::ownerDrawDc(origin, u, v, pDrawable, dcAligned, allowClipping);
  // Self-drawn content that is no OLE item is the base export view's.
  if (oleItemHandler(pDrawable).isNull())
    return Hx2dExportView::ownerDrawDc(origin, u, v, pDrawable, dcAligned, allowClipping);
  if (m_pGeometry)
    return drawOwnerDrawDc(origin, u, v, pDrawable, dcAligned, allowClipping);
  // The cache pass: the item's box widens the drawable's extents, and the picture is made
  // when the record first plays.
  const HxGeMatrix3d& toDevice = eyeToOutputTransform();
  for (const HxGePoint3d& corner : {origin, origin + u, origin + v, origin + u + v}) {
    const HxGePoint3d p = toDevice.transformPoint(corner);
    noteExtent(p.x, p.y);
  }
  if (isRecording())
    record(std::make_unique<RecOwnerDrawDc>(origin, u, v, pDrawable, dcAligned, allowClipping));
}

void PDF2dExportView::drawOwnerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                      const HxGiSelfGdiDrawable* pDrawable, bool, bool)
{
  ImageData image;
  if (getOwnerDrawDcAsImage(origin, u, v, pDrawable, false, false, image))
    placeOwnerDrawImage(image);
}

void PDF2dExportView::placeOwnerDrawImage(const ImageData& image)
{
  HxGiGeometrySimplifier* pDestination = output().destGeometry();
  if (!image.m_pImage || !pDestination)
    return;
  const double rows = double(image.m_pImage->pixelHeight());
  pDestination->rasterImageProc(image.m_origin + image.m_v * rows, image.m_u, -image.m_v, image.m_pImage.get(), nullptr,
                                0, false, 50.0, 50.0, 0.0);
}

bool PDF2dExportView::getOwnerDrawDcAsImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                            const HxGiSelfGdiDrawable* pDrawable, bool, bool, ImageData& image)
{
  const HxOleItemHandlerPtr pHandler = oleItemHandler(pDrawable);
  if (pHandler.isNull())
    return false;
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  const PDFExportParams& params = pHolder->params();
  // The item covers the box of its parallelogram in eye coordinates, taken to the device.
  const HxGeMatrix3d modelToEye = getModelToEyeTransform();
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (const HxGePoint3d& corner : {origin, origin + u, origin + v, origin + u + v}) {
    const HxGePoint3d p = modelToEye.transformPoint(corner);
    minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  const HxGeMatrix3d toScreen = eyeToScreenMatrix();
  const HxGePoint3d corner = toScreen.transformPoint({minX, minY, 0.0});
  const HxGeVector3d along = toScreen.transformVector({maxX - minX, 0.0, 0.0});
  const HxGeVector3d up = toScreen.transformVector({0.0, maxY - minY, 0.0});
  minX = std::min(corner.x, corner.x + along.x), maxX = std::max(corner.x, corner.x + along.x);
  minY = std::min(corner.y, corner.y + up.y), maxY = std::max(corner.y, corner.y + up.y);
  const double dpi = pHandler->isColor(pDrawable) ? params.m_colorImagesDPI : params.m_bwImagesDPI;
  int64_t width = 0, height = 0;
  if (!ownerDrawPixelSize(maxX - minX, maxY - minY, params.m_geomDPI, dpi, width, height) || width < 1 || height < 1)
    return false;
  // An item that draws itself leaves no picture to place. It draws through this vectorizer
  // over the rectangle that bounds it on the output.
  const HxGeMatrix3d fromOutput = eyeToOutputTransform().inverse();
  if (const HxGiSelfGiDrawablePEPtr pSelf = HxGiSelfGiDrawablePE::of(pDrawable))
    if (pSelf->draw(pDrawable, *this, fromOutput.transformPoint({minX, minY, 0.0}),
                    fromOutput.transformVector({maxX - minX, 0.0, 0.0}),
                    fromOutput.transformVector({0.0, maxY - minY, 0.0}), width, height, true))
      return false;
  const HxGiRasterImage* pPreview = pHandler->previewImage(pDrawable);
  if (!pPreview || pPreview->pixelWidth() == 0 || pPreview->pixelHeight() == 0)
    return image.m_pImage != nullptr;
  // The preview is shown as it is unless it is finer than the export's image resolution.
  const unsigned outWidth = unsigned(std::min<int64_t>(width, pPreview->pixelWidth()));
  const unsigned outHeight = unsigned(std::min<int64_t>(height, pPreview->pixelHeight()));
  HxGiRasterImageRGB picture(outWidth, outHeight);
  for (unsigned y = 0; y < outHeight; ++y) {
    const uint8_t* row = pPreview->scanLine(unsigned(uint64_t(y) * pPreview->pixelHeight() / outHeight));
    for (unsigned x = 0; x < outWidth; ++x) {
      const uint8_t* p = row + 3 * (uint64_t(x) * pPreview->pixelWidth() / outWidth);
      picture.setPixel(x, y, p[0], p[1], p[2]);
    }
  }
  // The item shows itself as its preview over its box; what reaches the output meanwhile
  // is caught in the image record.
  {
    RasterGeometry capture(image, output());
    output().destGeometry()->rasterImageProc({minX, minY, 0.0}, {(maxX - minX) / outWidth, 0.0, 0.0},
                                             {0.0, (maxY - minY) / outHeight, 0.0}, &picture, nullptr, 0, false, 50.0,
                                             50.0, 0.0);
  }
  return image.m_pImage != nullptr;
}

} // namespace SX_PDF_2D_EXPORT
