// The page-setup scope.
#include "export/PagesetupToLayout.h"

#include "dbroot/HxDbBaseDatabasePE.h"
#include "module/PdfExportExtension.h"

namespace SX_PDF_2D_EXPORT {

PagesetupToLayout::PagesetupToLayout(HxRxObject* pDb, uint32_t page)
{
  HxSmartPtr<HxPdfExportPE> pExtension = pdfExportExtension();
  if (!pDb || !pExtension)
    return;
  HxDbBaseDatabasePEPtr(pDb)->startTransaction(pDb);
  // Set only once the transaction has started, so a constructor that returned early leaves the
  // destructor nothing to abort.
  m_pDb = pDb;
  pExtension->applyPageSetup(page);
}

PagesetupToLayout::~PagesetupToLayout()
{
  if (!m_pDb)
    return;
  // The model state goes back while the transaction is still open.
  m_savedModel.restore(nullptr);
  HxDbBaseDatabasePEPtr(m_pDb)->abortTransaction(m_pDb);
}

} // namespace SX_PDF_2D_EXPORT
