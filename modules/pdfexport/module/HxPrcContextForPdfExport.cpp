// Default answers of the 3D context: nothing goes to 3D; extents measured by drawing.
#include "module/HxPrcContextForPdfExport.h"

#include "module/PdfExportExtCalc.h"

namespace SX_PDF_2D_EXPORT {

HX_NO_CONS_DEFINE_MEMBERS(HxPrcContextForPdfExport, HxRxObject)

bool HxPrcContextForPdfExport::shouldExportAsPRC(const HxGiDrawable*, const HxGiPathNode*, const HxGsClientViewInfo&,
                                                 uint32_t&) const
{
  return false;
}

void HxPrcContextForPdfExport::getExtents(const HxGiDrawable* pDrawable, uint64_t viewportObjectId,
                                          HxGiDefaultContext* pContext, const HxGeMatrix3d& viewAxes,
                                          const HxGeMatrix3d& modelToWorld, HxGeExtents3d& extents) const
{
  getExtentsWithParams(pDrawable, viewportObjectId, pContext, viewAxes, modelToWorld, extents, kHxForExtents);
}

void HxPrcContextForPdfExport::getExtentsWithParams(const HxGiDrawable* pDrawable, uint64_t viewportObjectId,
                                                    HxGiDefaultContext* pContext, const HxGeMatrix3d& viewAxes,
                                                    const HxGeMatrix3d& modelToWorld, HxGeExtents3d& extents,
                                                    HxGiRegenType regenType) const
{
  // A fresh calculator for each call keeps one drawable's box out of the next. The regeneration
  // type, transforms, context and viewport must all be set before draw.
  PdfExportExtCalc calc;
  calc.setRegenType(regenType);
  // viewAxes leads from the view frame to the world, so its inverse is what brings points into the
  // view. When there is none, extents keeps the value the caller passed in.
  HxGeMatrix3d toView;
  // Axes that span no frame measure nothing.
  if (!viewAxes.inverse(toView, 1e-12))
    return;
  // The view transform is pushed outside modelToWorld, so a point goes to the world first and then
  // to the view. If the view's x axis is the world's y axis, a point placed at world (0,5,0) is
  // measured at x = 5.
  calc.pushModelTransform(toView);
  calc.pushModelTransform(modelToWorld);
  calc.setContext(pContext);
  calc.setViewportObjectId(viewportObjectId);
  calc.draw(pDrawable);
  calc.getExtents(extents);
}

} // namespace SX_PDF_2D_EXPORT
