// The export device's views and its update pass.
#include "export/PDF2dExportDevice.h"

#include "export/PdfExportParamsHolder.h"
#include "export/PdfExportServiceInterface.h"
#include "export/PDF2dExportView.h"
#include "kit/HxMemoryStream.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include "module/HxPrcContextForPdfExportWrapper.h"
#include "pdftoolkit/PDFAnnotations.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

namespace SX_PDF_2D_EXPORT {

// Hands the export parameters to the device and its geometry and runs the pass that turns the
// views into one page's content. The holder must be set first, as both update methods throw
// without it. The main pass attaches content and resources to the geometry, switches recording on,
// lets the base class vectorize the views inside the printable-area clip, then adds the 3D streams
// and closes the output. The views share the one geometry, which is detached from the page when
// that pass ends.
void PDF2dExportDevice::setParams(PdfExportParamsHolder* pHolder)
{
  m_pHolder = pHolder;
  setClipBudget(pHolder ? &pHolder->viewportClipBudget() : nullptr);
  geometry().setParams(pHolder);
  setMultithreadedVectorization(pHolder && pHolder->params().m_deviceCacheOption);
  syncWithParams();
}

// Runs from setParams and again from setRenderDevice, so switches changed in the holder between
// those calls are picked up. Without a holder the previous settings stay.
void PDF2dExportDevice::syncWithParams()
{
  if (!m_pHolder)
    return;
  const PDFExportParams& params = m_pHolder->params();
  setUseHLR(params.hasFlag(kUseHLR));
  setRenderDatabase(params.m_database);
  setSearchableTextInRenderedViews(params.m_deviceOption2);
  setHiddenTextCopy(params.m_deviceOption1);
  // A palette that is given must have 256 entries, because that count is passed on without being
  // checked; a null palette goes with 0.
  setLogicalPalette(params.m_palette, params.m_palette ? 256 : 0);
}

std::unique_ptr<Hx2dExportGeometry> PDF2dExportDevice::createGeometry() const
{
  return std::make_unique<PDF2dExportGeometry>(this);
}

HxGsViewImplPtr PDF2dExportDevice::createView()
{
  // Made as a view of the graphics system, with one reference.
  const HxGsViewPtr pObject = HxRxObjectImpl<PDF2dExportView, HxGsView>::createObject();
  auto* pView = static_cast<PDF2dExportView*>(pObject.get());
  pView->setDevice(this);
  pView->setGeometry(&geometry());
  pView->setAnalyticLinetypingCircles(true);
  pView->setAnalyticLinetypingComplexCurves(true);
  return HxGsViewImplPtr(pView);
}

// Puts the saved mode back on leaving the scope, also when an exception ends the pass. The
// constructor reads the holder whenever there is a context, so callers test the holder before
// making one.
class PDF2dExportDevice::ContextModeScope
{
public:
  explicit ContextModeScope(const PDF2dExportDevice& device)
      : m_pContext(device.userGiContext()), m_saved(m_pContext ? m_pContext->mode() : 0)
  {
    if (m_pContext && device.m_pHolder->params().m_solidHatchMode == 3)
      m_pContext->setMode(1);
  }
  ~ContextModeScope()
  {
    if (m_pContext)
      m_pContext->setMode(m_saved);
  }

private:
  HxGiDefaultContext* m_pContext;
  int m_saved;
};

void PDF2dExportDevice::doUpdateGeometry()
{
  if (!m_pHolder)
    throw HxError(kNullPtr);
  ContextModeScope mode(*this);
  // The qualified call goes straight to the framework's update and passes over the one in
  // Hx2dExportDevice; no content is attached here.
  HxGsBaseVectorizeDevice::update(nullptr);
}

void PDF2dExportDevice::update(HxGsDCRect* pUpdatedRect)
{
  if (!m_pHolder)
    throw HxError(kNullPtr);
  ContextModeScope mode(*this);
  geometry().setContent(m_pHolder->m_currentContent);
  // A page's own resources, else those every page inherits from the page tree.
  SX_PDF::PDFObject resources;
  if (m_pHolder->m_currentPage.isDictionary())
    resources = m_pHolder->m_currentPage.getKey("/Resources");
  geometry().setResources(resources.isDictionary() ? resources : SX_PDF::PDFObject());
  // Recording must be on before beginOutput, or the geometry would discard the page background
  // drawn there.
  geometry().enableRecording(true);
  geometry().beginOutput(m_pHolder->params().m_background);
  // The cleanup also runs when a view or the 3D service throws, so the geometry keeps no pointer
  // to this page's content.
  struct RecordingOff
  {
    PDF2dExportGeometry& geometry;
    ~RecordingOff()
    {
      geometry.enableRecording(false);
      geometry.setContent(nullptr);
      geometry.setResources(SX_PDF::PDFObject());
    }
  } recordingOff{geometry()};

  const bool clipped = m_clipOutline.size() >= 3;
  if (m_clipOutline.size() == 4) {
    // Images are cropped to the printable area, in whole device units.
    double box[4] = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    // The corners may come in any order: (600,20), (10,20), (10,800), (600,800) give the box 10,
    // 20, 600, 800. The infinite start values make the first corner set all four sides.
    for (const HxGsDCPoint& p : m_clipOutline) {
      box[0] = std::min(box[0], double(p.x)), box[1] = std::min(box[1], double(p.y));
      box[2] = std::max(box[2], double(p.x)), box[3] = std::max(box[3], double(p.y));
    }
    geometry().setLayoutClipBox(std::trunc(box[0]), std::trunc(box[1]), std::trunc(box[2]), std::trunc(box[3]));
  }
  if (clipped) {
    const int count = int(m_clipOutline.size());
    geometry().dc_pushClip(1, &count, m_clipOutline);
  }
  // finishPRCVectorization walks this list after the views have run, so viewports left from an
  // earlier pass would be exported again.
  geometry().clearPrcViewports();
  // The views' metafiles serve only views that are as they were when they were recorded.
  invalidateViewModelChanges(*this);
  for (const RenderDeviceInfo& info : m_renderDevices)
    if (auto* pRenderDevice = dynamic_cast<HxGsBaseVectorizeDevice*>(info.device.get()))
      invalidateViewModelChanges(*pRenderDevice);
  Hx2dExportDevice::update(pUpdatedRect);
  if (const int boxed = clipsCutToTheirBoxes())
    m_pHolder->addNote(boxed == 1 ? HxString(L"A viewport's clip outline is too intricate to be cut in good time: its "
                                             L"picture is clipped to the outline's bounding box")
                                  : HxString(std::to_wstring(boxed).c_str()) +
                                        L" viewports' clip outlines are too intricate to be cut in good time: their "
                                        L"pictures are clipped to the outlines' bounding boxes");
  // The clip is popped before the 3D annotations are placed, so their output is not inside it.
  if (clipped)
    geometry().dc_popClip();
  if (m_pHolder->params().m_prcMode != 0)
    finishPRCVectorization();
  // This has to come while the content is still attached, since the last polyline and the layer's
  // end mark may be waiting to be written.
  geometry().endOutput();
}

void invalidateViewModelChanges(HxGsBaseVectorizeDevice& device)
{
  for (int i = 0; i < device.numViews(); ++i)
    if (HxGsViewImpl* pView = device.viewAt(i); pView && pView->isVisible())
      invalidateViewModelChanges(*pView);
}

void PDF2dExportDevice::finishPRCVectorization()
{
  HxSmartPtr<PdfExportServiceInterface> pService = pdfExportService();
  if (!pService)
    throw HxError_NotThatKindOfClass(nullptr, PdfExportServiceInterface::desc());
  const PDFExportParams& params = m_pHolder->params();
  auto* pWrapper = dynamic_cast<HxPrcContextForPdfExportWrapper*>(params.m_prcContext.get());
  for (const auto& [key, viewport] : geometry().prcViewports()) {
    if (!viewport.view.m_extents.isValidExtents())
      continue;
    PDF2PRCExportParams prc;
    prc.m_viewportIndex = key;
    prc.m_viewIndex = viewport.view.m_viewIndex;
    prc.m_prcFlags = prcFlagsFromCompression(params.m_prcCompression);
    prc.m_bPrcModeOne = params.m_prcMode == 1;
    savePalleteFromDeviceToParams(prc, *this);
    HxSmartPtr<HxMemoryStream> pStream = HxMemoryStream::createNew(2048);
    // A nonzero result ends the whole update by exception, unlike an empty stream, which skips
    // just its own viewport.
    if (const uint32_t result = pService->writeViewportStream(pStream, viewport.context.get(), prc))
      throw HxError(static_cast<HxResult>(result));
    // A viewport that gave no 3D content leaves the others theirs.
    if (pStream->length() == 0)
      continue;
    // The host's wrapper gets the stream under the viewport's key even when there is no page or
    // view to place an annotation with.
    if (pWrapper)
      pWrapper->streams()[key] = pStream;
    auto* pView = dynamic_cast<PDF2dExportView*>(viewAt(viewport.view.m_viewIndex));
    if (!pView || !m_pHolder->m_currentPage.isDictionary())
      continue;
    std::string bytes(size_t(pStream->length()), '\0');
    // Writing left the position at the end of the stream, so it goes back to the start before the
    // bytes are copied.
    pStream->rewind();
    pStream->getBytes(bytes.data(), uint32_t(bytes.size()));
    // The camera looks at the middle of the box from its diagonal's distance, along the
    // view's direction.
    const HxGeMatrix3d frame = pView->viewAxes();
    const PDF2PRCViewportParams view(viewport.view.m_extents, pView->objectToDeviceMatrix(), frame, frame.getCsZAxis(),
                                     params.m_geomDPI);
    geometry().dc_prc(bytes, view.m_pageExtents, view.m_cameraOffset, view.m_xAxis, view.m_yAxis, view.m_zAxis,
                      view.m_extentsDiagonal, view.m_inverseSpan, &view.m_cameraToWorld);
  }
}

} // namespace SX_PDF_2D_EXPORT
