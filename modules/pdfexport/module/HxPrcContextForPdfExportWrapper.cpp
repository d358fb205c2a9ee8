// The 3D context wrapper's run-time class.
#include "module/HxPrcContextForPdfExportWrapper.h"

#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

namespace SX_PDF_2D_EXPORT
{

HX_CONS_DEFINE_MEMBERS(HxPrcContextForPdfExportWrapper, HxRxObject)

HxSmartPtr<HxPrcContextForPdfExportWrapper> HxPrcContextForPdfExportWrapper::createWrapper()
{
  if (!desc())
    throw HxError(kNotInitializedYet);
  HxRxObjectPtr pObject = desc()->create();
  HxSmartPtr<HxPrcContextForPdfExportWrapper> pWrapper = cast(pObject.get());
  if (!pWrapper)
    throw HxError_NotThatKindOfClass(pObject ? pObject->isA() : nullptr, desc());
  return pWrapper;
}

} // namespace SX_PDF_2D_EXPORT
