#pragma once

#include "export/PDF2PRCExportParams.h"
#include "kit/HxRxClass.h"
#include "kit/HxStreamBuf.h"

class HxGiDrawable;

namespace SX_PDF_2D_EXPORT {

// The service that turns drawables into embedded 3D content, provided by another module
// as the protocol extension of this class on itself.
class __attribute__((visibility("default"))) PdfExportServiceInterface : public HxRxObject
{
  HX_DECLARE_MEMBERS(PdfExportServiceInterface);

  // A service context gathering the drawables of one viewport index.
  virtual HxRxObjectPtr createViewportContext(HxRxObject* pDatabase) = 0;
  // Converts one drawable into the context; 0 or a result code.
  virtual uint32_t exportDrawable(HxRxObject* pContext, const HxGiDrawable* pDrawable,
                                  const PDF2PRCExportParams& params) = 0;
  // Writes the context's 3D stream; 0 or a result code.
  virtual uint32_t writeViewportStream(const HxSmartPtr<HxStreamBuf>& pStream, HxRxObject* pContext,
                                       const PDF2PRCExportParams& params) = 0;
};

// The registered service, or null.
HxSmartPtr<PdfExportServiceInterface> pdfExportService();

} // namespace SX_PDF_2D_EXPORT
