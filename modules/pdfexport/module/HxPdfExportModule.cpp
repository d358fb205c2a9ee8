// Registration of the exporter classes and creation of exporters.
#include "module/HxPdfExportModule.h"

#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "export/PdfExportClipper.h"
#include "export/PdfExportServiceInterface.h"
#include "module/HxPrcContextForPdfExportWrapper.h"
#include "module/PdfExporter.h"

namespace SX_PDF_2D_EXPORT {

namespace {
// Registers the class unless a host did so already; true when this call did.
template <class Class>
bool registerOnce()
{
  if (Class::desc())
    return false;
  Class::rxInit();
  return true;
}
} // namespace

void HxPdfExportModule::initApp()
{
  HxPdfExport::rxInit();
  HxPdfExportPE::rxInit();
  // The 3D service and the PRC-only export need these classes; a host that registered them
  // itself keeps its own registration.
  m_ownsServiceClass = registerOnce<PdfExportServiceInterface>();
  m_ownsContextClass = registerOnce<HxPrcContextForPdfExport>();
  m_ownsWrapperClass = registerOnce<HxPrcContextForPdfExportWrapper>();
  // The clip stage the module offers callers that build their own conveyor.
  m_ownsClipperClass = registerOnce<PdfExportClipper>();
}

void HxPdfExportModule::uninitApp()
{
  if (m_ownsClipperClass)
    PdfExportClipper::rxUninit();
  if (m_ownsWrapperClass)
    HxPrcContextForPdfExportWrapper::rxUninit();
  if (m_ownsContextClass)
    HxPrcContextForPdfExport::rxUninit();
  if (m_ownsServiceClass)
    PdfExportServiceInterface::rxUninit();
  m_ownsServiceClass = m_ownsContextClass = m_ownsWrapperClass = m_ownsClipperClass = false;
  HxPdfExportPE::rxUninit();
  HxPdfExport::rxUninit();
}

HxSmartPtr<HxPdfExport> HxPdfExportModule::create()
{
  HxSmartPtr<PdfExporter> pExporter = HxRxObjectImpl<PdfExporter>::createObject();
  HxRxObject* pX = HxPdfExport::desc() ? pExporter->queryX(HxPdfExport::desc()) : nullptr;
  if (!pX)
    throw HxError_NotThatKindOfClass(pExporter->isA(), HxPdfExport::desc());
  return HxSmartPtr<HxPdfExport>(static_cast<HxPdfExport*>(pX), kHxRxObjAttach);
}

} // namespace SX_PDF_2D_EXPORT
