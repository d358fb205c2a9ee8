#pragma once

#include "pdftoolkit/PDFAnnotations.h"
#include "pdftoolkit/PDFDocument.h"

namespace SX_PDF {
class PDFFontOptimizer;
}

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

} // namespace SX_PDF_2D_EXPORT
