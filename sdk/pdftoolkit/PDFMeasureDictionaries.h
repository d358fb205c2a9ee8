#pragma once

#include "pdftoolkit/PDFBaseDictionary.h"

namespace SX_PDF {

// One unit of a measure: its label /U and conversion factor /C.
class PDFNumberFormatDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFNumberFormatDictionary> createObject(PDFDocument& document, bool indirect);
  void setUnit(const std::wstring& label) { AddItem("U", PDFObjects::textString(label)); }
  void setConversionFactor(double factor) { AddItem("C", PDFObjects::real(factor)); }
};

// A rectilinear measure (/Subtype RL): the scale ratio /R and the number formats of
// distances /D, areas /A and of the x axis /X.
class PDFMeasureDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFMeasureDictionary> createObject(PDFDocument& document, bool indirect);
  void setRatio(const std::wstring& ratio) { AddItem("R", PDFObjects::textString(ratio)); }
};

// A region of the page (/BBox) with its own measure.
class PDFViewportDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFViewportDictionary> createObject(PDFDocument& document, bool indirect);
  void setMeasure(const PDFSmartPtr<PDFMeasureDictionary>& measure) { AddItem("Measure", measure); }
};

} // namespace SX_PDF
