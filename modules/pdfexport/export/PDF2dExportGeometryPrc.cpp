// The viewports of embedded 3D content that the export geometry gathers.
#include "export/PDF2dExportGeometry.h"

#include "export/PdfExportParamsHolder.h"
#include "export/PdfExportServiceInterface.h"
#include "kit/HxError.h"
#include "module/PdfExportResults.h"

namespace SX_PDF_2D_EXPORT {

uint32_t PDF2dExportGeometry::dc_prc(const HxGiDrawable* pDrawable, const PDF2PRCExportParams& params,
                                     const HxGeExtents3d& extents)
{
  PdfExportParamsHolder& h = holder();
  HxSmartPtr<PdfExportServiceInterface> pService = pdfExportService();
  if (!pService)
    return kPrcServiceMissed;
  // One lock over the lookup, the insertion, the extents and the service call: the map
  // and each viewport's context are shared by every vectorizing thread.
  std::lock_guard<std::mutex> lock(m_prcLock);
  auto found = m_prcViewports.find(params.m_viewportIndex);
  if (found == m_prcViewports.end()) {
    PrcViewport viewport;
    viewport.view.m_viewIndex = params.m_viewIndex;
    viewport.context = pService->createViewportContext(h.params().m_database);
    found = m_prcViewports.emplace(params.m_viewportIndex, viewport).first;
  }
  found->second.view.m_extents.addExt(extents);
  return pService->exportDrawable(found->second.context.get(), pDrawable, params);
}

std::map<uint32_t, PDF2dExportGeometry::PrcViewport> PDF2dExportGeometry::prcViewports() const
{
  std::lock_guard<std::mutex> lock(m_prcLock);
  return m_prcViewports;
}

void PDF2dExportGeometry::clearPrcViewports()
{
  std::lock_guard<std::mutex> lock(m_prcLock);
  m_prcViewports.clear();
}

} // namespace SX_PDF_2D_EXPORT
