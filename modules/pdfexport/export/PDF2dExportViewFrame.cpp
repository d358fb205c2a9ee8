// The frame of an export view's vectorization: its deviations and its extents.
#include "export/PDF2dExportDevice.h"
#include "export/PDF2dExportView.h"
#include "export/PdfExportParamsHolder.h"
#include "kit/HxError.h"
#include "gi/HxGiContext.h"

#include "export/PdfExportClipStatus.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace SX_PDF_2D_EXPORT {

namespace {
// Sets what bounds an export view's output: the clip given to the page and to the clippers, the
// depth limits, the curve deviation and the extents. pushViewportClip() leaves the final rectangle
// in m_clipRect and notes in two flags what it pushed, which popViewportClip() reads to take back
// the same number of clips. viewExtents() may first run a recording update of the device with the
// other views hidden. The rectangle helpers count edges as inside, and intersection() and
// isEmpty() rely on the minimum coming first, which ordered() provides.
HxGsDCRect ordered(const HxGsDCRect& rect)
{
  HxGsDCRect out;
  out.m_min = {std::min(rect.m_min.x, rect.m_max.x), std::min(rect.m_min.y, rect.m_max.y)};
  out.m_max = {std::max(rect.m_min.x, rect.m_max.x), std::max(rect.m_min.y, rect.m_max.y)};
  return out;
}

// Rectangles that do not meet give a reversed result, which isEmpty() detects: x 0 to 10 with x 20
// to 30 gives a minimum of 20 and a maximum of 10.
HxGsDCRect intersection(const HxGsDCRect& a, const HxGsDCRect& b)
{
  HxGsDCRect out;
  out.m_min = {std::max(a.m_min.x, b.m_min.x), std::max(a.m_min.y, b.m_min.y)};
  out.m_max = {std::min(a.m_max.x, b.m_max.x), std::min(a.m_max.y, b.m_max.y)};
  return out;
}

bool isEmpty(const HxGsDCRect& rect)
{
  return rect.m_max.x < rect.m_min.x || rect.m_max.y < rect.m_min.y;
}

bool near(const HxGsDCPoint& a, const HxGsDCPoint& b)
{
  return std::hypot(double(a.x - b.x), double(a.y - b.y)) <= std::sqrt(2.0);
}
} // namespace

void PDF2dExportView::pushViewportClip()
{
  const PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  const HxGsDCRect screen = ordered(screenRect());
  m_clipRect = device() ? intersection(screen, ordered(device()->outputRect())) : screen;
  if (isEmpty(m_clipRect)) {
    m_clipRect.m_min = {INT32_MAX, INT32_MAX};
    m_clipRect.m_max = {INT32_MIN, INT32_MIN};
  }
  // The printable area narrows the rectangle unless it is the rectangle, give or take a
  // device unit's diagonal.
  const auto* pDevice = dynamic_cast<const PDF2dExportDevice*>(device());
  if (pDevice && pDevice->clipOutline().size() == 4) {
    HxGsDCRect area;
    area.m_min = area.m_max = pDevice->clipOutline().front();
    for (const HxGsDCPoint& p : pDevice->clipOutline()) {
      area.m_min = {std::min(area.m_min.x, p.x), std::min(area.m_min.y, p.y)};
      area.m_max = {std::max(area.m_max.x, p.x), std::max(area.m_max.y, p.y)};
    }
    if (!near(area.m_min, m_clipRect.m_min) || !near(area.m_max, m_clipRect.m_max))
      m_clipRect = intersection(m_clipRect, area);
  }
  if (isEmpty(m_clipRect))
    m_clipRect.m_min = m_clipRect.m_max = {0, 1};

  if (!viewportClipCounts().empty()) {
    pdfGeometry().dc_pushClip(int(viewportClipCounts().size()), viewportClipCounts().data(), viewportClipPoints());
    m_bClipRegionPushed = true;
  }

  // Outward to whole PDF points, so that the clip never cuts into what touches its edge.
  const double s = 72.0 / pHolder->params().m_geomDPI;
  HxGsDCRect& r = m_clipRect;
  // r is a reference to m_clipRect, so these steps change the member itself. With m_geomDPI at
  // 288, s is 0.25: a low edge of 101 becomes 25.25, is cut to 25, steps down to 24 and returns as
  // 96, while a high edge of 201 becomes 50.25, rounds to 50, steps up to 51 and returns as 204.
  r.m_min = {int64_t(std::trunc(r.m_min.x * s)), int64_t(std::trunc(r.m_min.y * s))};
  if (r.m_max.x > 0)
    r.m_max.x = HxSafeRoundToLong(r.m_max.x * s) + 1;
  if (r.m_max.y > 0)
    r.m_max.y = HxSafeRoundToLong(r.m_max.y * s) + 1;
  if (r.m_min.x > 0)
    --r.m_min.x;
  if (r.m_min.y > 0)
    --r.m_min.y;
  r.m_min = {int64_t(r.m_min.x / s), int64_t(r.m_min.y / s)};
  r.m_max = {int64_t(r.m_max.x / s), int64_t(r.m_max.y / s)};

  // The rectangle within the screen goes onto the page; grown by a unit it bounds lines.
  if (const HxGsDCRect inScreen = intersection(m_clipRect, screen); !isEmpty(inScreen))
    m_clipRect = inScreen;
  const int four = 4;
  pdfGeometry().dc_pushClip(
      1, &four, {{r.m_min.x, r.m_min.y}, {r.m_max.x, r.m_min.y}, {r.m_max.x, r.m_max.y}, {r.m_min.x, r.m_max.y}});
  m_bClipRectPushed = true;
  // Images of this viewport are cropped to the rectangle it shows.
  pdfGeometry().setViewportBox(double(r.m_min.x), double(r.m_min.y), double(r.m_max.x), double(r.m_max.y));
  // Grown by one unit for the clippers, while the page keeps the ungrown rectangle; a low edge at
  // or below zero stays where it is.
  const double minX = double(r.m_min.x > 0 ? r.m_min.x - 1 : r.m_min.x);
  const double minY = double(r.m_min.y > 0 ? r.m_min.y - 1 : r.m_min.y);
  const double maxX = double(r.m_max.x + 1), maxY = double(r.m_max.y + 1);
  m_viewportClipper.setBoundary(minX, minY, maxX, maxY);
  HxGiOrthoClipperEx& clipper = mainClipper();
  while (clipper.numClipStages() > 0)
    clipper.popClipStage();
  const HxGePoint2d corners[4] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
  clipper.pushClipStage(1, &four, 4, corners, nullptr, 0);
}

void PDF2dExportView::setViewportDepthLimits()
{
  HxGiOrthoClipperEx& clipper = mainClipper();
  if (projection() == kPerspective) {
    clipper.clearZLimits();
    return;
  }
  const HxGeMatrix3d toScreen = eyeToScreenMatrix();
  // The sign of axis tells whether the mapping reverses depth. With an axis of -2, a front clip of
  // 10 and a back clip of -5 become -20 and 10, so front is the lower limit; with 2 they become 20
  // and -10 and the roles swap.
  const double axis = toScreen.transformVector(HxGeVector3d::kZAxis).z;
  const double front = toScreen.transformVector({0.0, 0.0, frontClip()}).z;
  const double back = toScreen.transformVector({0.0, 0.0, backClip()}).z;
  // The front clip bounds depth from below when the output's depth runs away from the eye.
  if (axis <= 0.0)
    clipper.setZLimits(isFrontClipped(), front, isBackClipped(), back);
  else
    clipper.setZLimits(isBackClipped(), back, isFrontClipped(), front);
}

// Clearing both flags makes a second call without a push in between pop nothing.
void PDF2dExportView::popViewportClip()
{
  if (m_bClipRegionPushed)
    pdfGeometry().dc_popClip();
  if (m_bClipRectPushed) {
    pdfGeometry().dc_popClip();
    pdfGeometry().clearViewportBox();
  }
  m_bClipRegionPushed = m_bClipRectPushed = false;
}

double PDF2dExportView::calcScaledDeviation(HxGiDeviationType type, const HxGePoint3d& point) const
{
  const HxGsDCRect rect = screenRect();
  if (std::abs(double(rect.m_max.x - rect.m_min.x)) <= 1e-10 || std::abs(double(rect.m_max.y - rect.m_min.y)) <= 1e-10)
    return 1e100;
  // Device units per drawing unit at the point, for circles as many more as the context's
  // circle zoom asks (a zoom it cannot mean counts as 100 %).
  const HxGePoint2d pixels = getNumPixelsInUnitSquare(point);
  double density = std::max(std::abs(pixels.x), std::abs(pixels.y));
  if (const HxGiDefaultContext* pContext = HxGsBaseVectorizer::drawContext();
      pContext && type == kHxGiMaxDevForCircle) {
    // A percentage of 200 doubles the density; 0 or 25000 falls outside the range and leaves it
    // unchanged.
    const unsigned percent = pContext->circleZoomPercent(viewportObjectId());
    density *= (percent >= 1 && percent <= 20000 ? percent : 100) / 100.0;
  }
  // The exponent is 1/64, so the deviation shrinks very slowly: a density of 1 gives 0.5, and only
  // 2 to the power 64 brings it to 0.25. The floor of 1e-300 keeps a zero density from causing a
  // division by zero.
  double deviation = 0.5 / std::pow(std::max(density, 1e-300), 0.015625);
  if (projection() == kPerspective) {
    // The deviation scales with the point's depth: with a focal length of 100, a depth of 50
    // halves it and a depth of -100 doubles it.
    const double focalLength = (position() - target()).length();
    const double depth = viewingMatrix().transformPoint(point).z;
    if (focalLength > 0.0)
      deviation = std::abs(deviation * (1.0 - depth / focalLength));
  }
  return deviation;
}

bool PDF2dExportView::viewExtents(HxGeBoundBlock3d& extents) const
{
  const PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  const PDFExportParams& params = pHolder->params();
  const bool frozen = params.hasFlag(kLayers) && params.hasFlag(kOffLayers) && pHolder->hasFrozenLayers();
  auto* pDevice = dynamic_cast<PDF2dExportDevice*>(device());
  if (!drawables().empty() && !frozen && pDevice && pDevice->supportPartialUpdate()) {
    // Only this view records; the others are shown again in their order afterwards.
    std::vector<int> hidden;
    for (int i = 0; i < pDevice->numViews(); ++i)
      if (HxGsViewImpl* pView = pDevice->viewAt(i); pView != this && pView->isVisible()) {
        pView->hide();
        hidden.push_back(i);
      }
    const bool extentsUpdate =
        pDevice->isFlagSet(HxGsBaseVectorizeDevice::kFirstFlags, Hx2dExportDevice::kExtentsUpdateFlag);
    // The flag gets its former value back instead of being cleared, and the destructor does this
    // and shows the views even if the update throws.
    struct Shown
    {
      PDF2dExportDevice& device;
      const std::vector<int>& hidden;
      bool extentsUpdate;
      ~Shown()
      {
        for (int i : hidden)
          device.viewAt(i)->show();
        device.setFlags(HxGsBaseVectorizeDevice::kFirstFlags, Hx2dExportDevice::kExtentsUpdateFlag, extentsUpdate);
      }
    } shown{*pDevice, hidden, extentsUpdate};
    // With this flag up, update() stops after cachePass(), so the metafiles are made and nothing
    // is played into the page.
    pDevice->setFlags(HxGsBaseVectorizeDevice::kFirstFlags, Hx2dExportDevice::kExtentsUpdateFlag, true);
    pDevice->doUpdateGeometry();
  }
  return Hx2dExportView::viewExtents(extents);
}

} // namespace SX_PDF_2D_EXPORT
