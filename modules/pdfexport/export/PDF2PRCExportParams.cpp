/*
 * Fills the records handed on for embedded 3D output: the device palette goes into the options,
 * and a viewport's default view is computed from its content's box, with sizes taken in the camera
 * frame, the page box through the device transform and the camera centred in the world.
 */
#include "export/PDF2PRCExportParams.h"

#include <algorithm>

#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxRxVariantValue.h"

namespace SX_PDF_2D_EXPORT {

void savePalleteFromDeviceToParams(PDF2PRCExportParams& params, const HxGsBaseVectorizeDevice& device)
{
  int numColors = 0;
  const uint32_t* pPalette = device.getLogicalPalette(numColors);
  // Only the address is stored, so the palette must outlive the use of these options.
  params.m_options->putAt(L"Pallet", HxRxVariantValue(int64_t(reinterpret_cast<uintptr_t>(pPalette))).get());
  params.m_options->putAt(L"NumColors", HxRxVariantValue(int32_t(numColors)).get());
}

PDF2PRCViewportParams::PDF2PRCViewportParams(const HxGeExtents3d& extents, const HxGeMatrix3d& objectToDevice,
                                             const HxGeMatrix3d& cameraFrame, const HxGeVector3d& direction,
                                             double geomDPI)
{
  const HxGePoint3d& lo = extents.minPoint();
  const HxGePoint3d& hi = extents.maxPoint();
  m_extentsDiagonal = (hi - lo).length();
  const double span = std::max(hi.x - lo.x, hi.y - lo.y);
  // A box without width and height gets scale 1 instead of a division by zero.
  m_inverseSpan = span > 0.0 ? 1.0 / span : 1.0;
  const HxGeMatrix3d toPage = objectToDevice * cameraFrame;
  // At 600 units per inch, 1200 units become 144 points.
  const double toPoints = geomDPI > 0.0 ? 72.0 / geomDPI : 1.0;
  for (const HxGePoint3d& corner : {lo, hi}) {
    const HxGePoint3d p = toPage.transformPoint(corner);
    m_pageExtents.addPoint(HxGePoint2d(p.x * toPoints, p.y * toPoints));
  }
  m_cameraToWorld = cameraFrame;
  m_cameraToWorld.setTranslation(cameraFrame.transformPoint(lo + (hi - lo) * 0.5) - HxGePoint3d::kOrigin);
  m_cameraOffset = direction * m_extentsDiagonal;
}

} // namespace SX_PDF_2D_EXPORT
