#pragma once

#include "pdfexport/HxPdfExport.h"

namespace SX_PDF_2D_EXPORT {

// The extension registered on HxPdfExport's class, or null.
HxSmartPtr<HxPdfExportPE> pdfExportExtension();

} // namespace SX_PDF_2D_EXPORT
