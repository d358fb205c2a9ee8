// The viewports of embedded 3D content that the export geometry gathers.
#include "export/PDF2dExportGeometry.h"

#include "export/PdfExportParamsHolder.h"
#include "export/PdfExportServiceInterface.h"
#include "kit/HxError.h"
#include "module/PdfExportResults.h"
#include "pdftoolkit/PDFAnnotations.h"

namespace SX_PDF_2D_EXPORT {

// Handles 3D content in two ways. Drawables are sent to the export service one by one, each into
// the context of its viewport, which is created on first use and kept in m_prcViewports with the
// extents gathered so far. Finished PRC data instead goes straight onto the current page as a 3D
// annotation with its camera. The map is read, copied and cleared under m_prcLock, so callers get
// a copy of it and never a reference.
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
  // The service creates a context only for the first drawable of a viewport index; later ones
  // reuse it and only widen the extents, so the view index of the first call stays.
  if (found == m_prcViewports.end()) {
    PrcViewport viewport;
    viewport.view.m_viewIndex = params.m_viewIndex;
    viewport.context = pService->createViewportContext(h.params().m_database);
    found = m_prcViewports.emplace(params.m_viewportIndex, viewport).first;
  }
  found->second.view.m_extents.addExt(extents);
  return pService->exportDrawable(found->second.context.get(), pDrawable, params);
}

namespace {
// The 3D render modes of the PDF format, numbered from 1; 0 and unknown values name none.
std::string renderModeName(int mode)
{
  const char* name = SX_PDF::renderingModeName(SX_PDF::RenderingMode(mode));
  return name ? name : std::string();
}
} // namespace

uint32_t PDF2dExportGeometry::dc_prc(const std::string& prc, const HxGeExtents2d& extents, const HxGeVector3d& origin,
                                     const HxGeVector3d& xAxis, const HxGeVector3d& yAxis, const HxGeVector3d& zAxis,
                                     double orbitDistance, double orthoScale, const HxGeMatrix3d* transform)
{
  PdfExportParamsHolder& h = holder();
  // Without data or a page dictionary there is nothing to attach, and the call still returns 0 as
  // it does after success.
  if (prc.empty() || !h.m_currentPage.isDictionary())
    return 0;
  HxGeMatrix3d cameraToWorld;
  cameraToWorld.setCoordSystem(HxGePoint3d::kOrigin, xAxis, yAxis, zAxis);
  if (transform)
    cameraToWorld = *transform * cameraToWorld;
  // The translation is applied last, so the optional transform turns or scales the axes but leaves
  // the given origin where it is.
  cameraToWorld = HxGeMatrix3d::translation(origin) * cameraToWorld;
  SX_PDF::PDF3DContent content;
  content.data = prc;
  const HxGeVector3d x = cameraToWorld.getCsXAxis(), y = cameraToWorld.getCsYAxis(), z = cameraToWorld.getCsZAxis();
  const HxGePoint3d at = cameraToWorld.getCsOrigin();
  // Twelve numbers in the order of the PDF camera matrix: the x, y and z axes, then the position.
  content.cameraToWorld = {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z, at.x, at.y, at.z};
  content.centerOfOrbit = orbitDistance;
  content.orthoScale = orthoScale;
  content.renderMode = renderModeName(h.params().m_prcRenderMode);
  SX_PDF::add3DAnnotation(h.document(), h.m_currentPage,
                          {extents.minPoint().x, extents.minPoint().y, extents.maxPoint().x, extents.maxPoint().y},
                          content);
  return 0;
}

std::map<uint32_t, PDF2dExportGeometry::PrcViewport> PDF2dExportGeometry::prcViewports() const
{
  // The lock covers the copy of the map, so a caller can walk the result while other threads go on
  // adding viewports.
  std::lock_guard<std::mutex> lock(m_prcLock);
  return m_prcViewports;
}

void PDF2dExportGeometry::clearPrcViewports()
{
  std::lock_guard<std::mutex> lock(m_prcLock);
  m_prcViewports.clear();
}

} // namespace SX_PDF_2D_EXPORT
