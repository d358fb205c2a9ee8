// Page-level units: the device-to-points scaling stream and the measuring viewport.
#include "document/PDFAUX.h"

#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PdfException.h"

namespace SX_PDF_2D_EXPORT
{
namespace PDFAUX
{
using SX_PDF::PDFObject;
namespace PDFObjects = SX_PDF::PDFObjects;

void updateContentStreamWithCM(SX_PDF::PDFDocument& document, PDFObject page, const PDFExportParams& params)
{
  if (!page.isDictionary() || params.m_exportToXObject)
    return;
  PDFObject contents = page.getKey("/Contents");
  if (!contents.isArray())
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  // Two or more streams: the scaling stream is already in front.
  if (contents.getArrayNItems() != 1)
    return;
  auto scaling = document.newContentStream();
  const double s = 72.0 / params.m_geomDPI;
  scaling->cm(s, 0, 0, s, 0, 0);
  contents.insertItem(0, scaling->stream());
}

void createMeasuringViewPort(const HxGsDCRect& rect, SX_PDF::PDFDocument& document, PDFObject page, double factor)
{
  PDFObject viewports = document.newArray();
  PDFObject viewport = document.newDictionary(false, "Viewport");
  viewport.replaceKey("/BBox", PDFObjects::rectangle(static_cast<int>(rect.m_min.x), static_cast<int>(rect.m_min.y),
                                                     static_cast<int>(rect.m_max.x), static_cast<int>(rect.m_max.y)));
  PDFObject measure = document.newDictionary(false, "Measure");
  measure.replaceKey("/Subtype", PDFObjects::name("RL"));
  const PDFObject empty = PDFObjects::textString(std::wstring());
  measure.replaceKey("/R", empty);
  auto numberFormat = [&](double c) {
    PDFObject format = document.newDictionary(false, "NumberFormat");
    format.replaceKey("/U", empty);
    format.replaceKey("/C", PDFObjects::real(c));
    PDFObject array = document.newArray();
    array.appendItem(format);
    return array;
  };
  PDFObject distances = numberFormat(1.0);
  measure.replaceKey("/A", distances);
  measure.replaceKey("/D", distances);
  measure.replaceKey("/X", numberFormat(factor));
  viewport.replaceKey("/Measure", measure);
  viewports.appendItem(viewport);
  page.replaceKey("/VP", viewports);
}

} // namespace PDFAUX
} // namespace SX_PDF_2D_EXPORT
