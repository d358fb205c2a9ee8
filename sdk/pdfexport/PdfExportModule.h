#pragma once

#include "kit/HxRxModule.h"
#include "pdfexport/HxPdfExport.h"

namespace SX_PDF_2D_EXPORT {

// The module object of "SX_PdfExport": registers the exporter classes and makes exporters.
// A host loads the module by name through the kit's loader and static_casts the HxRxModule
// it answers to this interface.
class PdfExportModule : public HxRxModule
{
public:
  virtual HxSmartPtr<HxPdfExport> create() = 0;
};

} // namespace SX_PDF_2D_EXPORT
