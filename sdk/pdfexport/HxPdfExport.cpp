// Run-time classes of the exporter interface and its extension; the extension's defaults.
#include "pdfexport/HxPdfExport.h"

#include "dbroot/HxDbBaseDatabasePE.h"

namespace SX_PDF_2D_EXPORT {

HX_NO_CONS_DEFINE_MEMBERS(HxPdfExport, HxRxObject)
HX_NO_CONS_DEFINE_MEMBERS(HxPdfExportPE, HxRxObject)

void HxPdfExportPE::addDrawables(const HxArray<const HxGiDrawable*>& drawables, HxGsBaseVectorizeDevice* pDevice,
                                 HxGsModel* pModel)
{
  // The null test has to come first, since the flags are read through the same pointer. A locked
  // view is passed over whole; the others receive the drawables in list order.
  for (int i = 0; i < pDevice->numViews(); ++i)
    if (HxGsViewImpl* pView = pDevice->viewAt(i); pView && !(pView->stateFlags() & HxGsViewImpl::kDrawablesLocked))
      for (const HxGiDrawable* pDrawable : drawables)
        pView->add(pDrawable, pModel);
}

void HxPdfExportPE::evaluateFields(HxRxObject* pDb) const
{
  HxDbBaseDatabasePEPtr(pDb)->evaluateFields(pDb, 4);
}

// The default makes no devices and leaves the list untouched. Its non-zero answer tells the export
// to make them; a host that overrides this answers 0.
uint32_t HxPdfExportPE::gsBitmapDevices(const HxArray<HxRxObjectPtr>&, HxRxObject*, uint32_t, HxArray<HxGsDevicePtr>&)
{
  return 3;
}

} // namespace SX_PDF_2D_EXPORT
