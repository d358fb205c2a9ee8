// Page-level units: the device-to-points scaling stream and the measuring viewport.
#include "document/PDFAUX.h"

#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFDocumentDictionaries.h"
#include "pdftoolkit/PDFMeasureDictionaries.h"
#include "pdftoolkit/PdfException.h"

namespace SX_PDF_2D_EXPORT
{
namespace PDFAUX
{
using SX_PDF::PDFObject;
namespace PDFObjects = SX_PDF::PDFObjects;

void updateContentStreamWithCM(SX_PDF::PDFDocument& document, const SX_PDF::PDFSmartPtr<SX_PDF::PDFPageDictionary>& page,
                               const PDFExportParams& params)
{
  // Without a page, or when exporting to an XObject, nothing is scaled.
  if (!page || params.m_exportToXObject)
    return;
  PDFObject contents = page->Find("Contents");
  if (!contents.isArray())
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  // Two or more streams: the scaling stream is already in front.
  if (contents.getArrayNItems() != 1)
    return;
  auto scaling = document.newContentStream();
  // A point is 1/72 inch. At 600 units per inch the factor is 0.12, so 5100 units become 612
  // points. The resolution must not be zero.
  const double s = 72.0 / params.m_geomDPI;
  scaling->cm(s, 0, 0, s, 0, 0);
  // The scaling has to come first because cm affects only the operators after it, and a page's
  // streams are read as one sequence. The array now holds two items, so a second call returns
  // early instead of scaling twice.
  contents.insertItem(0, scaling->stream());
}

void createMeasuringViewPort(const HxGsDCRect& rect, SX_PDF::PDFDocument& document,
                             const SX_PDF::PDFSmartPtr<SX_PDF::PDFPageDictionary>& page, double factor)
{
  if (!page)
    return;
  auto viewport = SX_PDF::PDFViewportDictionary::createObject(document, false);
  auto box = SX_PDF::PDFRectangle::createObject(document, false);
  // The casts drop the fraction, so 611.9 becomes 611, unlike the page's MediaBox, which is
  // rounded.
  box->set(static_cast<int>(rect.m_min.x), static_cast<int>(rect.m_min.y), static_cast<int>(rect.m_max.x),
           static_cast<int>(rect.m_max.y));
  viewport->AddItem("BBox", box);
  auto measure = SX_PDF::PDFMeasureDictionary::createObject(document, false);
  measure->setRatio(std::wstring());
  // One unit of no name: distances and areas in the page's own, the x axis scaled.
  auto numberFormat = [&](double c) {
    auto format = SX_PDF::PDFNumberFormatDictionary::createObject(document, false);
    format->setUnit(std::wstring());
    format->setConversionFactor(c);
    auto formats = SX_PDF::PDFArray::createObject(document, false);
    formats->append(format);
    return formats;
  };
  // Area and distance share this one array with factor 1. The x axis needs an array of its own,
  // since its factor differs.
  auto distances = numberFormat(1.0);
  measure->AddItem("A", distances);
  measure->AddItem("D", distances);
  measure->AddItem("X", numberFormat(factor));
  viewport->setMeasure(measure);
  auto viewports = SX_PDF::PDFArray::createObject(document, false);
  viewports->append(viewport);
  page->AddItem("VP", viewports);
}

} // namespace PDFAUX
} // namespace SX_PDF_2D_EXPORT
