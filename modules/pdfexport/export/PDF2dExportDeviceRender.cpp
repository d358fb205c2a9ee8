// The export device's render devices: shaded viewports drawn into pixels by devices of
// their own and placed on the page as pictures, tile by tile.
#include "export/PDF2dExportDevice.h"
#include "export/PdfImageConversion.h"

#include "dbroot/HxDbBaseDatabasePE.h"
#include "export/BmpTilesGen.h"
#include "export/NrcClipUnion.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportView.h"
#include "kit/HxError.h"
#include "kit/HxRoundToLong.h"
#include "module/PdfExportExtension.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace SX_PDF_2D_EXPORT {
namespace {
// Pixels per device unit of rendered viewports, and the largest picture side, when the
// parameters leave the export mode at 0 (one device unit per point at 200 pixels per inch
// on a 96-pixel screen) and otherwise.
constexpr double kScreenMultiplier = 200.0 / 96.0;
constexpr double kScreenMostPixels = 4096.0;
constexpr double kPictureMultiplier = 0.5;
constexpr double kPictureMostPixels = 20000.0;

// The value held to [low, high]; an output rectangle whose x runs right to left holds it
// at its maximum x rather than failing.
double between(double value, double low, double high)
{
  return std::min(high, std::max(low, value));
}

SX_PDF::PDFImageData rgbImageData(const HxGiRasterImage& image)
{
  SX_PDF::PDFImageData data;
  data.width = int(image.pixelWidth());
  data.height = int(image.pixelHeight());
  data.components = 3;
  data.pixels.reserve(size_t(data.width) * size_t(data.height) * 3);
  for (unsigned row = 0; row < image.pixelHeight(); ++row)
    data.pixels.append(reinterpret_cast<const char*>(image.scanLine(row)), size_t(data.width) * 3);
  return data;
}

} // namespace

bool PDF2dExportDevice::isRenderDeviceRequired(const HxGsViewImpl& view) const
{
  if (m_pHolder && m_pHolder->params().m_noShadedViewportImages)
    return false;
  return Hx2dExportDevice::isRenderDeviceRequired(view);
}

double PDF2dExportDevice::renderAreaMultiplier(unsigned width, unsigned height, ShadedViewportExportMode& mode) const
{
  const double largest = double(std::max(width, height));
  const int exportMode = m_pHolder ? m_pHolder->params().m_shadedViewportMode : 0;
  if (exportMode == 0) {
    mode = ShadedViewportExportMode::kBands;
    return largest * kScreenMultiplier > kScreenMostPixels ? kScreenMostPixels / largest : kScreenMultiplier;
  }
  mode = exportMode == 1 ? ShadedViewportExportMode::kTiles : ShadedViewportExportMode::kBands;
  return largest * kPictureMultiplier > kPictureMostPixels ? kPictureMostPixels / largest : kPictureMultiplier;
}

void PDF2dExportDevice::setRenderDevice(bool enable)
{
  syncWithParams();
  Hx2dExportDevice::setRenderDevice(enable);
}

bool PDF2dExportDevice::createRenderDevices(const std::vector<HxGsViewImpl*>& views)
{
  // A host that registered the exporter's extension may make the devices itself.
  HxArray<HxGsDevicePtr> given;
  HxSmartPtr<HxPdfExportPE> pExtension = pdfExportExtension();
  bool hostMade = false;
  if (pExtension) {
    HxArray<HxRxObjectPtr> asked;
    for (HxGsViewImpl* pView : views)
      asked.append(HxRxObjectPtr(pView));
    hostMade = pExtension->gsBitmapDevices(asked, m_pHolder ? m_pHolder->params().m_database : nullptr,
                                           isUseHLR() ? 1u : 0u, given) == 0;
  }
  HxGsDevicePtr first;
  for (size_t i = 0; i < views.size(); ++i) {
    HxGsViewImpl* pView = views[i];
    HxGsDevicePtr pDevice;
    if (hostMade)
      pDevice = i < given.length() ? given.at(i) : HxGsDevicePtr();
    else {
      // Views of a viewport object that already has a device draw through it.
      const auto known = m_viewportDevices.find(pView->viewportObjectId());
      pDevice =
          known != m_viewportDevices.end() ? m_renderDevices[size_t(known->second)].device : createRenderDevice(pView);
      // A view no render device can be made for is left without one, not drawn by another's.
      if (!pDevice)
        continue;
    }
    if (!pDevice)
      pDevice = first;
    if (!first)
      first = pDevice;
    if (!pDevice)
      continue;
    int index = 0;
    while (index < numRenderDevices() && m_renderDevices[size_t(index)].device != pDevice)
      ++index;
    if (index == numRenderDevices())
      m_renderDevices.push_back({pDevice, HxGsDevicePtr(), SavedGsModelData()});
    m_viewportDevices[pView->viewportObjectId()] = index;
  }
  return true;
}

void PDF2dExportDevice::exportAsPicture(HxGsDevice* pDevice, const HxGeExtents3d& renderArea,
                                        const HxGeExtents3d& exportArea, const std::vector<int>& clipCounts,
                                        const std::vector<HxGsDCPoint>& clipPoints, unsigned width, unsigned height,
                                        ShadedViewportExportMode mode)
{
  const HxGsDCRect& out = outputRect();
  const double outMinY = double(std::min(out.m_min.y, out.m_max.y));
  const double outMaxY = double(std::max(out.m_min.y, out.m_max.y));
  const double ex0 = between(exportArea.minPoint().x, double(out.m_min.x), double(out.m_max.x));
  const double ex1 = between(exportArea.maxPoint().x, double(out.m_min.x), double(out.m_max.x));
  const double ey0 = between(exportArea.minPoint().y, outMinY, outMaxY);
  const double ey1 = between(exportArea.maxPoint().y, outMinY, outMaxY);
  const std::vector<PictureTile> tiles = planPictureTiles(
      mode, width, height,
      {renderArea.minPoint().x, renderArea.minPoint().y, renderArea.maxPoint().x, renderArea.maxPoint().y},
      {ex0, ey0, ex1, ey1});
  if (tiles.empty())
    return;

  const bool outlineClip = !clipCounts.empty();
  if (outlineClip)
    geometry().dc_pushClip(int(clipCounts.size()), clipCounts.data(), clipPoints);
  const bool rectClip = HxRoundToLong(ex0) < 0 || HxRoundToLong(ey0) < 0 || HxRoundToLong(ex1) > int64_t(width) ||
                        HxRoundToLong(ey1) > int64_t(height);
  if (rectClip) {
    const int four = 4;
    geometry().dc_pushClip(1, &four,
                           {{out.m_min.x, out.m_min.y},
                            {out.m_max.x, out.m_min.y},
                            {out.m_max.x, out.m_max.y},
                            {out.m_min.x, out.m_max.y}});
  }
  HxGsDCRect full;
  full.m_min = {0, int64_t(height)};
  full.m_max = {int64_t(width), 0};
  BmpTilesGen tilesGen(pDevice, full);
  for (const PictureTile& tile : tiles) {
    HxGsDCRect pixels;
    pixels.m_min = {tile.column, tile.row};
    pixels.m_max = {tile.columnEnd, tile.rowEnd};
    HxGiRasterImagePtr pImage = tilesGen.regenTile(pixels);
    if (!pImage || pImage->pixelWidth() == 0 || pImage->pixelHeight() == 0)
      continue;
    // The rendered picture under the colour policy, as the page's vectors are.
    const int policy = m_pHolder ? m_pHolder->params().m_colorPolicy : 0;
    SX_PDF::PDFImageData data =
        policy ? dcImageToPdfImage(*pImage, policy, kRenderedMonochromeThreshold) : rgbImageData(*pImage);
    SX_PDF::PDFImageData shown;
    if (geometry().transformImage(data, shown, pDevice->getBackgroundColor()))
      data = std::move(shown);
    geometry().dc_raster_image({tile.minX, tile.minY}, {(tile.maxX - tile.minX) / pImage->pixelWidth(), 0.0},
                               {0.0, (tile.maxY - tile.minY) / pImage->pixelHeight()}, std::move(data));
  }
  if (rectClip)
    geometry().dc_popClip();
  if (outlineClip)
    geometry().dc_popClip();
}

} // namespace SX_PDF_2D_EXPORT
