#pragma once

#include "kit/HxRxClass.h"

namespace SX_PDF_2D_EXPORT
{

// The service that turns drawables into embedded 3D content, provided by another module
// as the protocol extension of this class on itself.
class PdfExportServiceInterface : public HxRxObject
{
  HX_DECLARE_MEMBERS(PdfExportServiceInterface);
};

// The registered service, or null.
HxSmartPtr<PdfExportServiceInterface> pdfExportService();

} // namespace SX_PDF_2D_EXPORT
