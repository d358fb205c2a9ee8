// The frame of an export view's vectorization: its deviations and its extents.
#include "export/PDF2dExportDevice.h"
#include "export/PDF2dExportView.h"
#include "export/PdfExportParamsHolder.h"
#include "kit/HxError.h"

#include <algorithm>
#include <cmath>

namespace SX_PDF_2D_EXPORT {

double PDF2dExportView::calcScaledDeviation(HxGiDeviationType, const HxGePoint3d& point) const
{
  const HxGsDCRect rect = viewportRect();
  if (std::abs(double(rect.m_max.x - rect.m_min.x)) <= 1e-10 || std::abs(double(rect.m_max.y - rect.m_min.y)) <= 1e-10)
    return 1e100;
  // Device units per drawing unit; the circle zoom of every kind is the drawing's 100 %.
  const double density = std::max(objectToDeviceMatrix().scale(), 1e-300);
  double deviation = 0.5 / std::pow(density, 0.015625);
  if (projection() == kPerspective) {
    const double focalLength = (position() - target()).length();
    const double depth = (point - target()).dotProduct(viewDir());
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
    pDevice->setFlags(HxGsBaseVectorizeDevice::kFirstFlags, Hx2dExportDevice::kExtentsUpdateFlag, true);
    pDevice->doUpdateGeometry();
  }
  return Hx2dExportView::viewExtents(extents);
}

} // namespace SX_PDF_2D_EXPORT
