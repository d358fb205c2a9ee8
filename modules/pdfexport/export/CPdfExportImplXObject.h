#pragma once

#include "export/CPdfExportImplBase.h"
#include "pdftoolkit/PDFAnnotations.h"

namespace SX_PDF_2D_EXPORT {

// Where export2XObject draws: a form of a page of the caller's document, and the
// caller's font optimizer (not owned), which receives the fonts the drawing uses; the
// caller optimizes it with the rest of its document.
struct PdfExportParamsForXObject
{
  SX_PDF::PDFDocument* m_document = nullptr;
  SX_PDF::PDFObject m_page;
  SX_PDF::PDFXObjectForm m_form;
  SX_PDF::PDFFontOptimizer* m_fontOptimizer = nullptr;
};

// The driver that draws one layout into the caller's form XObject.
class CPdfExportImplXObject : public CPdfExportImplBase
{
public:
  explicit CPdfExportImplXObject(PdfExportParamsForXObject& target);

  uint32_t init(const PDFExportParams& params) override;
  uint32_t run() override;

private:
  // Made on the caller's document, before the holder that works with it.
  PdfType3Optimizer m_type3Optimizer;
  PdfExportParamsHolder m_holder;
  SX_PDF::PDFXObjectForm m_form;
};

} // namespace SX_PDF_2D_EXPORT
