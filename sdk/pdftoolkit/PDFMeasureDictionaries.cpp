// Measuring viewports.
#include "pdftoolkit/PDFMeasureDictionaries.h"

namespace SX_PDF {

// Each factory gets a dictionary from newDictionary, passing the type name and, for a measure, the
// subtype RL, and wraps it in a shared object of its class. The unit, factor, ratio and a
// viewport's measure are added afterwards through the setters.
PDFSmartPtr<PDFNumberFormatDictionary> PDFNumberFormatDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFNumberFormatDictionary>(document, newDictionary(document, indirect, "NumberFormat"));
}

PDFSmartPtr<PDFMeasureDictionary> PDFMeasureDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFMeasureDictionary>(document, newDictionary(document, indirect, "Measure", "RL"));
}

PDFSmartPtr<PDFViewportDictionary> PDFViewportDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFViewportDictionary>(document, newDictionary(document, indirect, "Viewport"));
}

} // namespace SX_PDF
