// Questions asked of a parameter record.
#include "pdfexport/PDFExportParams.h"

namespace SX_PDF_2D_EXPORT {

bool canUseGsCache(const PDFExportParams& params)
{
  return params.m_prcMode == 0 && params.m_useGsCache;
}

} // namespace SX_PDF_2D_EXPORT
