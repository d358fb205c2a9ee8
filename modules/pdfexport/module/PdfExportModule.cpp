// Registration of the exporter classes and creation of exporters.
#include "module/PdfExportModule.h"

#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "module/PdfExporter.h"

namespace SX_PDF_2D_EXPORT
{

void HxPdfExportModule::initApp()
{
  HxPdfExport::rxInit();
  HxPdfExportPE::rxInit();
}

void HxPdfExportModule::uninitApp()
{
  // Taken down in the reverse order of initApp, so the extension's class goes before the exporter
  // class it is registered on.
  HxPdfExportPE::rxUninit();
  HxPdfExport::rxUninit();
}

HxSmartPtr<HxPdfExport> HxPdfExportModule::create()
{
  HxSmartPtr<PdfExporter> pExporter = HxRxObjectImpl<PdfExporter>::createObject();
  // The smart pointer below attaches to the reference that queryX returned instead of adding
  // another, while pExporter gives up its own on return.
  HxRxObject* pX = HxPdfExport::desc() ? pExporter->queryX(HxPdfExport::desc()) : nullptr;
  if (!pX)
    throw HxError_NotThatKindOfClass(pExporter->isA(), HxPdfExport::desc());
  return HxSmartPtr<HxPdfExport>(static_cast<HxPdfExport*>(pX), kHxRxObjAttach);
}

} // namespace SX_PDF_2D_EXPORT
