/*
 * Registers the exporter's classes and creates exporters, noting which shared classes it
 * registered itself so that shutdown leaves a host's registrations alone.
 */
#pragma once

#include "pdfexport/PdfExportModule.h"

namespace SX_PDF_2D_EXPORT {

// The module's own module object.
class HxPdfExportModule : public PdfExportModule
{
public:
  void initApp() override;
  void uninitApp() override;
  HxSmartPtr<HxPdfExport> create() override;

private:
  bool m_ownsServiceClass = false;
  bool m_ownsContextClass = false;
  bool m_ownsWrapperClass = false;
  bool m_ownsClipperClass = false;
};

} // namespace SX_PDF_2D_EXPORT
