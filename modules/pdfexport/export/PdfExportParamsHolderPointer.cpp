// The holder pointer of the export device and geometry.
#include "export/PdfExportParamsHolderPointer.h"

#include "kit/HxError.h"

namespace SX_PDF_2D_EXPORT {

PdfExportParamsHolder& PdfExportParamsHolderPointer::operator*() const
{
  if (!m_pHolder)
    throw HxError(kNullPtr);
  return *m_pHolder;
}

} // namespace SX_PDF_2D_EXPORT
