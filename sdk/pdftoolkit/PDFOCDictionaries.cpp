// The optional content dictionaries.
#include "pdftoolkit/PDFOCDictionaries.h"

namespace SX_PDF {

// Makes the dictionaries behind PDF layers. A properties dictionary comes with its default
// configuration already under /D, and that configuration gets a name at once. Groups pass a type
// name to newDictionary, while the other two pass null.
PDFSmartPtr<PDFOCConfigurationDictionary> PDFOCConfigurationDictionary::createObject(PDFDocument& document,
                                                                                     bool indirect)
{
  auto configuration =
      std::make_shared<PDFOCConfigurationDictionary>(document, newDictionary(document, indirect, nullptr));
  configuration->AddItem("Name", PDFObjects::textString(L"Layers"));
  return configuration;
}

PDFSmartPtr<PDFOCPropertiesDictionary> PDFOCPropertiesDictionary::createObject(PDFDocument& document, bool indirect)
{
  auto properties = std::make_shared<PDFOCPropertiesDictionary>(document, newDictionary(document, indirect, nullptr));
  // The configuration is made direct whatever was asked for the properties dictionary itself.
  properties->AddItem("D", PDFOCConfigurationDictionary::createObject(document, false));
  return properties;
}

// Makes a new wrapper on each call, so compare the wrapped objects and not the pointers.
PDFSmartPtr<PDFOCConfigurationDictionary> PDFOCPropertiesDictionary::getD() const
{
  PDFObject d = Find("D");
  return d.isDictionary() ? std::make_shared<PDFOCConfigurationDictionary>(document(), d) : nullptr;
}

PDFSmartPtr<PDFOCGroupDictionary> PDFOCGroupDictionary::createObject(PDFDocument& document, bool indirect)
{
  return std::make_shared<PDFOCGroupDictionary>(document, newDictionary(document, indirect, "OCG"));
}

} // namespace SX_PDF
