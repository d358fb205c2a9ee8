#pragma once

#include "pdfexport/HxPdfExport.h"

namespace SX_PDF_2D_EXPORT {

// The exporter: drives one export per call and keeps the graphics system initialised
// while it lives.
class PdfExporter : public HxPdfExport
{
public:
  PdfExporter();
  ~PdfExporter() override;

  uint32_t exportPdf(PDFExportParams& params) override;
  HxString exportPdfErrorCode(uint32_t code) override;
  uint32_t publish3d(PDFExportParams& params, std::map<uint32_t, HxSmartPtr<HxStreamBuf>>& streams) override;
  uint32_t export2XObject(PDFExportParams& params, PdfExportParamsForXObject* pXObject) override;
};

// Fills target for an export that only collects 3D content.
void fillPdfExportParamsForPRC(const PDFExportParams& source, PDFExportParams& target);

} // namespace SX_PDF_2D_EXPORT
