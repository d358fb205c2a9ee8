#pragma once

#include <string>

#include "pdftoolkit/PDFBaseDictionary.h"

namespace SX_PDF {

// An optional content configuration: the groups' order and which are on and off.
class PDFOCConfigurationDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFOCConfigurationDictionary> createObject(PDFDocument& document, bool indirect);

  PDFSmartPtr<PDFArray> getOrder() { return std::make_shared<PDFArray>(document(), subArray("Order")); }
  PDFSmartPtr<PDFArray> getON() { return std::make_shared<PDFArray>(document(), subArray("ON")); }
  PDFSmartPtr<PDFArray> getOFF() { return std::make_shared<PDFArray>(document(), subArray("OFF")); }
  PDFSmartPtr<PDFArray> getLocked() { return std::make_shared<PDFArray>(document(), subArray("Locked")); }
};

// The catalog's /OCProperties: every group of the document and the default configuration.
class PDFOCPropertiesDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  // Made with an empty default configuration /D (PDF/A-2 wants it named).
  static PDFSmartPtr<PDFOCPropertiesDictionary> createObject(PDFDocument& document, bool indirect);

  PDFSmartPtr<PDFArray> getOCGs() { return std::make_shared<PDFArray>(document(), subArray("OCGs")); }
  // /D, or null when it is missing.
  PDFSmartPtr<PDFOCConfigurationDictionary> getD() const;
};

// One optional content group.
class PDFOCGroupDictionary : public PDFDictionary
{
public:
  using PDFDictionary::PDFDictionary;
  static PDFSmartPtr<PDFOCGroupDictionary> createObject(PDFDocument& document, bool indirect);
};

} // namespace SX_PDF
