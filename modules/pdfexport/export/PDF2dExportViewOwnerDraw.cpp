// Self-drawn content of an export view: embedded OLE items as their preview pictures.
#include "export/PDF2dExportView.h"

#include "dbroot/HxOleItemHandler.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportViewRecords.h"
#include "gi/HxGiRasterImage.h"
#include "gi/HxGiSelfGdiDrawable.h"
#include "kit/HxError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SX_PDF_2D_EXPORT
{
namespace
{
// The most pixels one item image may have.
constexpr double kMaxItemPixels = 50331648.0;

// Rounds halves away from zero; false when the value does not fit 64 bits.
bool roundToLong(double value, int64_t& result)
{
  const double rounded = std::round(value);
  if (!(std::fabs(rounded) < 9.2e18))
    return false;
  result = int64_t(rounded);
  return true;
}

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
  if (!roundToLong(std::fabs(deviceWidth) * toPixels, width) || !roundToLong(std::fabs(deviceHeight) * toPixels, height))
    return false;
  if (double(width) * double(height) <= kMaxItemPixels)
    return true;
  const double shrink = std::sqrt((double(width) / 1024.0) * (double(height) / 1024.0) / 48.0);
  while (double(width) * double(height) > kMaxItemPixels)
    if (!roundToLong(double(width) / shrink, width) || !roundToLong(double(height) / shrink, height))
      return false;
  return true;
}

void PDF2dExportView::ownerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                const HxGiSelfGdiDrawable* pDrawable, bool, bool)
{
  if (m_searchableTextOnly)
    return;
  if (mode() != 0 || !pDrawable)
    return;
  if (isRecording())
  {
    // The picture is made when the record first plays.
    if (!oleItemHandler(pDrawable).isNull())
      record(std::make_unique<RecOwnerDrawDc>(origin, u, v, pDrawable));
    return;
  }
  OwnerDrawImage image;
  if (ownerDrawImage(origin, u, v, pDrawable, image))
    placeOwnerDrawImage(image);
}

bool PDF2dExportView::ownerDrawImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                   const HxGiSelfGdiDrawable* pDrawable, OwnerDrawImage& out)
{
  const HxOleItemHandlerPtr pHandler = oleItemHandler(pDrawable);
  if (pHandler.isNull())
    return false;
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  const PDFExportParams& params = pHolder->params();
  const HxGiRasterImage* pPreview = pHandler->previewImage(pDrawable);
  if (!pPreview || pPreview->pixelWidth() == 0 || pPreview->pixelHeight() == 0)
    return false;

  // The item covers the device box of its parallelogram.
  const HxGeMatrix3d& toDevice = eyeToOutputTransform();
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (const HxGePoint3d& corner : {origin, origin + u, origin + v, origin + u + v})
  {
    const HxGePoint3d p = toDevice.transformPoint(corner);
    minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  const double dpi = pHandler->isColor(pDrawable) ? params.m_colorImagesDPI : params.m_bwImagesDPI;
  int64_t width = 0, height = 0;
  if (!ownerDrawPixelSize(maxX - minX, maxY - minY, params.m_geomDPI, dpi, width, height) || width < 1 || height < 1)
    return false;
  // The preview is shown as it is unless it is finer than the export's image resolution.
  const unsigned outWidth = unsigned(std::min<int64_t>(width, pPreview->pixelWidth()));
  const unsigned outHeight = unsigned(std::min<int64_t>(height, pPreview->pixelHeight()));
  out.pImage = std::make_unique<HxGiRasterImageRGB>(outWidth, outHeight);
  for (unsigned y = 0; y < outHeight; ++y)
  {
    const uint8_t* row = pPreview->scanLine(unsigned(uint64_t(y) * pPreview->pixelHeight() / outHeight));
    for (unsigned x = 0; x < outWidth; ++x)
    {
      const uint8_t* p = row + 3 * (uint64_t(x) * pPreview->pixelWidth() / outWidth);
      out.pImage->setPixel(x, y, p[0], p[1], p[2]);
    }
  }
  out.minX = minX, out.minY = minY, out.maxX = maxX, out.maxY = maxY;
  return true;
}

void PDF2dExportView::placeOwnerDrawImage(const OwnerDrawImage& image)
{
  if (!image.pImage)
    return;
  const unsigned width = image.pImage->pixelWidth(), height = image.pImage->pixelHeight();
  rasterImageProc({image.minX, image.minY, 0.0}, {(image.maxX - image.minX) / width, 0.0, 0.0},
                  {0.0, (image.maxY - image.minY) / height, 0.0}, image.pImage.get(), nullptr, 0, false, 50.0, 50.0,
                  0.0);
}

} // namespace SX_PDF_2D_EXPORT
