#pragma once

#include "kit/HxRxModule.h"
#include "module/HxPdfExport.h"

namespace SX_PDF_2D_EXPORT {

// The module object of "SX_PdfExport": registers the exporter classes and makes exporters.
class PdfExportModule : public HxRxModule
{
public:
  virtual HxSmartPtr<HxPdfExport> create() = 0;
};

class HxPdfExportModule : public PdfExportModule
{
public:
  void initApp() override;
  void uninitApp() override;
  HxSmartPtr<HxPdfExport> create() override;

private:
  bool m_ownsServiceClass = false;
  bool m_ownsWrapperClass = false;
  bool m_ownsClipperClass = false;
};

} // namespace SX_PDF_2D_EXPORT
