// Finding the embedded-3D service.
#include "export/PdfExportServiceInterface.h"

namespace SX_PDF_2D_EXPORT
{

HX_NO_CONS_DEFINE_MEMBERS(PdfExportServiceInterface, HxRxObject)

HxSmartPtr<PdfExportServiceInterface> pdfExportService()
{
  // A missing descriptor and a missing extension both give a null pointer, which
  // PdfExportParamsHolder::checkVersionAndPrc turns into kPrcServiceMissed.
  HxRxClass* pClass = PdfExportServiceInterface::desc();
  if (!pClass)
    return HxSmartPtr<PdfExportServiceInterface>();
  HxRxObjectPtr pX = pClass->getX(pClass);
  return pX ? PdfExportServiceInterface::cast(pX.get()) : HxSmartPtr<PdfExportServiceInterface>();
}

} // namespace SX_PDF_2D_EXPORT
