// The frame of an export view's vectorization: its deviations.
#include "export/PDF2dExportView.h"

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

} // namespace SX_PDF_2D_EXPORT
