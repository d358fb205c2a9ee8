// The export device's views and its update pass.
#include "export/PdfExportDevice.h"

#include "export/PdfExportParamsHolder.h"
#include "export/PdfExportView.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

namespace SX_PDF_2D_EXPORT
{

void PdfExportDevice::setParams(PdfExportParamsHolder* pHolder)
{
  m_pHolder = pHolder;
  m_geometry.setParams(pHolder);
}

HxGsViewImplPtr PdfExportDevice::createView()
{
  auto pView = HxRxObjectImpl<PdfExportView>::createObject();
  pView->setDevice(this);
  // Every view of the device shares this one geometry, so the device must outlive its views'
  // drawing.
  pView->setGeometry(&m_geometry);
  return HxGsViewImplPtr(pView.get());
}

void PdfExportDevice::update(HxGsDCRect* pUpdatedRect)
{
  if (!m_pHolder)
    throw HxError(kNullPtr);
  // Content and resources are read afresh on each pass, so the holder must already point at the
  // page to be written.
  m_geometry.setContent(m_pHolder->m_currentContent);
  m_geometry.setResources(m_pHolder->m_currentPage.isDictionary()
                              ? SX_PDF::PDFObjects::subDictionary(m_pHolder->m_currentPage, "/Resources")
                              : SX_PDF::PDFObject());
  m_geometry.setRecording(true);
  // Its destructor also runs when the pass throws, so the geometry never keeps recording into this
  // page's content afterwards.
  struct RecordingOff
  {
    PDF2dExportGeometry& geometry;
    ~RecordingOff()
    {
      geometry.setRecording(false);
      geometry.setContent(nullptr);
      geometry.setResources(SX_PDF::PDFObject());
    }
  } recordingOff{m_geometry};

  // Fewer than three points enclose no area, so the page is then drawn unclipped.
  const bool clipped = m_clipOutline.size() >= 3;
  if (clipped)
  {
    const int count = int(m_clipOutline.size());
    m_geometry.dc_pushClip(1, &count, m_clipOutline);
  }
  // The views draw between push and pop; recording ends only after the pop, when the function
  // returns.
  HxGsBaseVectorizeDevice::update(pUpdatedRect);
  if (clipped)
    m_geometry.dc_popClip();
}

} // namespace SX_PDF_2D_EXPORT
