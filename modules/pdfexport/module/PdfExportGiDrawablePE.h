#pragma once

#include "export/PDF2PRCExportParams.h"
#include "gi/HxCmEntityColor.h"
#include "gi/HxCmTransparency.h"
#include "kit/HxRxClass.h"

class HxGiDrawable;

namespace SX_PDF_2D_EXPORT {

// What a 3D service may ask of a drawable beyond its drawing: its own conversion, colour,
// material and transparency. The defaults convert nothing and give no colour (its
// method none), no material and full opacity.
class __attribute__((visibility("default"))) PdfExportGiDrawablePE : public HxRxObject
{
  HX_DECLARE_MEMBERS(PdfExportGiDrawablePE);

  // The drawable converted into the service's context; result code 3 (not done) here.
  virtual uint32_t drawableToPRC(const HxGiDrawable* pDrawable, const PDF2PRCExportParams& params,
                                 HxRxObject* pContext) const;
  // The same with three objects and a switch of the service's own; 3 here as well.
  virtual uint32_t drawableToPRC(const HxGiDrawable* pDrawable, const PDF2PRCExportParams& params, HxRxObject* pFirst,
                                 HxRxObject* pSecond, HxRxObject* pThird, bool flag) const;
  virtual HxCmEntityColor getColor(const HxGiDrawable* pDrawable) const;
  virtual HxRxObjectPtr getMaterial(const HxGiDrawable* pDrawable) const;
  virtual HxCmTransparency getTransparency(const HxGiDrawable* pDrawable) const;
};

// The same questions of a layer.
class __attribute__((visibility("default"))) PdfExportLayerPE : public HxRxObject
{
  HX_DECLARE_MEMBERS(PdfExportLayerPE);

  virtual HxCmEntityColor getColor(const HxRxObject* pLayer) const;
  virtual HxRxObjectPtr getMaterial(const HxRxObject* pLayer) const;
  virtual HxCmTransparency getTransparency(const HxRxObject* pLayer) const;
};

} // namespace SX_PDF_2D_EXPORT
