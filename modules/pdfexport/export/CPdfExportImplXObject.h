#pragma once

#include "export/CPdfExportImplBase.h"
#include "pdfexport/PdfExportParamsForXObject.h"
#include "pdftoolkit/PDFAnnotations.h"

namespace SX_PDF_2D_EXPORT {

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
