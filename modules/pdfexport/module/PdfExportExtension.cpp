// The host's extension, as registered on the exporter interface's class.
#include "module/PdfExportExtension.h"

namespace SX_PDF_2D_EXPORT {

HxSmartPtr<HxPdfExportPE> pdfExportExtension()
{
  if (!HxPdfExport::desc() || !HxPdfExportPE::desc())
    return HxSmartPtr<HxPdfExportPE>();
  HxRxObjectPtr pX = HxPdfExport::desc()->getX(HxPdfExportPE::desc());
  return pX ? HxPdfExportPE::cast(pX.get()) : HxSmartPtr<HxPdfExportPE>();
}

} // namespace SX_PDF_2D_EXPORT
