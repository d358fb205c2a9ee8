#pragma once

#include <cstdint>
#include <map>

#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsDevice.h"
#include "kit/HxRxClass.h"
#include "pdfexport/PDFExportParams.h"

class HxGiDrawable;
class HxGiDefaultContext;
// The graphics system's model of cached drawables; the stand-in has none and passes it through.
class HxGsModel;

namespace SX_PDF_2D_EXPORT {

struct PdfExportParamsForXObject; // PdfExportParamsForXObject.h

// The exporter a host runs: one export per call, every outcome a 32-bit result code. The
// module defines and registers the run-time classes of this file (and the extension's
// defaults); a host makes exporters through the module object (PdfExportModule.h).
class HxPdfExport : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxPdfExport);

  virtual uint32_t exportPdf(PDFExportParams& params) = 0;
  virtual HxString exportPdfErrorCode(uint32_t code) = 0;
  virtual uint32_t publish3d(PDFExportParams& params, std::map<uint32_t, HxSmartPtr<HxStreamBuf>>& streams) = 0;
  virtual uint32_t export2XObject(PDFExportParams& params, PdfExportParamsForXObject* pXObject) = 0;
};

// Steps of the page set-up a host may take over, registered on HxPdfExport's class.
class HxPdfExportPE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxPdfExportPE);

  // The drawing context for a database, or null to let the database make one.
  virtual HxSmartPtr<HxGiDefaultContext> createGiContext(HxRxObject* pDb) = 0;
  // Extra drawables for the page whose layout helper device is given.
  virtual void collectLayoutDrawables(HxGsBaseVectorizeDevice* pLayoutHelper,
                                      HxArray<const HxGiDrawable*>& drawables) = 0;
  virtual void layoutHelperReady(HxGsBaseVectorizeDevice* pLayoutHelper) = 0;
  // Applies the host's page setup of page n inside the open transaction.
  virtual void applyPageSetup(uint32_t page) = 0;
  // Adds the drawables to every view of the device whose drawables are not locked.
  virtual void addDrawables(const HxArray<const HxGiDrawable*>& drawables, HxGsBaseVectorizeDevice* pDevice,
                            HxGsModel* pModel);
  virtual void evaluateFields(HxRxObject* pDb) const;
  // Render devices for the views that need them, one per view in `devices` (a null one
  // leaves its view to the first device given); 0 when the host made them, any other
  // value lets the export make them.
  virtual uint32_t gsBitmapDevices(const HxArray<HxRxObjectPtr>& views, HxRxObject* pDb, uint32_t useHLR,
                                   HxArray<HxGsDevicePtr>& devices);
};

} // namespace SX_PDF_2D_EXPORT
