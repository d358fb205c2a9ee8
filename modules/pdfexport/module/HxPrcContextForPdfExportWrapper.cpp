// The 3D context wrapper's run-time class.
#include "module/HxPrcContextForPdfExportWrapper.h"

#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

namespace SX_PDF_2D_EXPORT {

HX_CONS_DEFINE_MEMBERS(HxPrcContextForPdfExportWrapper, HxPrcContextForPdfExport)

HxSmartPtr<HxPrcContextForPdfExportWrapper> HxPrcContextForPdfExportWrapper::createWrapper()
{
  // The class has no description until it is registered, so a call before the module's initApp, or
  // another registration, throws here.
  if (!desc())
    throw HxError(kNotInitializedYet);
  HxRxObjectPtr pObject = desc()->create();
  HxSmartPtr<HxPrcContextForPdfExportWrapper> pWrapper = cast(pObject.get());
  if (!pWrapper)
    throw HxError_NotThatKindOfClass(pObject ? pObject->isA() : nullptr, desc());
  return pWrapper;
}

bool HxPrcContextForPdfExportWrapper::shouldExportAsPRC(const HxGiDrawable* pDrawable, const HxGiPathNode* pPath,
                                                        const HxGsClientViewInfo& viewInfo,
                                                        uint32_t& viewportIndex) const
{
  // With nothing wrapped the answer is false and viewportIndex is left as it was.
  return m_pWrapped && m_pWrapped->shouldExportAsPRC(pDrawable, pPath, viewInfo, viewportIndex);
}

const HxRxObjectPtr& HxPrcContextForPdfExportWrapper::userData() const
{
  const HxPrcContextForPdfExport* pWrapped = m_pWrapped.get();
  // The qualified call reads this object's own data; an unqualified one would dispatch back to
  // this override and never end.
  return pWrapped ? pWrapped->userData() : HxPrcContextForPdfExport::userData();
}

void HxPrcContextForPdfExportWrapper::setUserData(const HxRxObjectPtr& pData)
{
  // Data goes to the wrapped context when there is one. Data set earlier stays in this object and
  // is not passed on, so userData stops returning it while a context is wrapped.
  if (HxPrcContextForPdfExport* pWrapped = m_pWrapped.get())
    return pWrapped->setUserData(pData);
  HxPrcContextForPdfExport::setUserData(pData);
}

bool HxPrcContextForPdfExportWrapper::getWritePdfFile() const
{
  const HxPrcContextForPdfExport* pWrapped = m_pWrapped.get();
  // Without a wrapped context the flag kept in this object decides, which starts as true.
  return pWrapped ? pWrapped->getWritePdfFile() : HxPrcContextForPdfExport::getWritePdfFile();
}

} // namespace SX_PDF_2D_EXPORT
