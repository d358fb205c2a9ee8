#pragma once

#include "export/CPdfExportImplBase.h"
#include "pdftoolkit/PDFDocument.h"
#include "pdftoolkit/PDFFontOptimizer.h"

namespace SX_PDF_2D_EXPORT {

// The driver of one export into a new PDF file.
class CPdfExportImpl : public CPdfExportImplBase
{
public:
  CPdfExportImpl() : m_holder(m_document, &m_fontOptimizer, m_type3Optimizer) {}
  ~CPdfExportImpl() override;

  uint32_t init(const PDFExportParams& params) override;
  uint32_t run() override;
  // Writes the document to the output stream, linearized when asked; 0 only when the
  // whole file reached the stream.
  uint32_t exportFile();

  SX_PDF::PDFDocument& document() { return m_document; }

private:
  SX_PDF::PDFDocument m_document;
  PdfExportParamsHolder m_holder;
  SX_PDF::PDFFontOptimizer m_fontOptimizer;
  PdfType3Optimizer m_type3Optimizer{m_document};
};

} // namespace SX_PDF_2D_EXPORT
