#pragma once

#include <map>
#include <string>

#include "pdftoolkit/PDFDocument.h"
#include "pdftoolkit/PDFOCDictionaries.h"

namespace SX_PDF {

class PDFResourceDictionary;

// The optional content groups of one document, listed in the catalog's /OCProperties.
class PDFOCManager
{
public:
  explicit PDFOCManager(PDFDocument& document) : m_document(document) {}

  // A new group listed in the configuration's /Order, shown when visible; a locked group
  // cannot be switched by the reader. The resources, when given, name the group under
  // /Properties. An existing name answers its group unchanged. Throws PdfException
  // kOcgDocumentIsNull without a catalog.
  PDFObject createOCG(const std::string& name, const PDFSmartPtr<PDFOCConfigurationDictionary>& configuration,
                      bool visible, bool locked, PDFResourceDictionary* resources = nullptr);
  // The same in the default configuration, made with /OCProperties when missing.
  PDFObject createOCG(const std::string& name, bool visible = true);
  // The group of that name, or a null object.
  PDFObject getOCGbyName(const std::string& name) const;
  // The /Order entry of the group (the group itself), or a null object.
  PDFObject getOCGNodeByName(const std::string& name) const { return getOCGbyName(name); }
  // The catalog's /OCProperties, made when missing; null without a catalog.
  PDFSmartPtr<PDFOCPropertiesDictionary> properties();
  // Forgets every group (a new export starts from none).
  void clearLayersData() { m_groups.clear(); }
  size_t groupCount() const { return m_groups.size(); }

private:
  PDFDocument& m_document;
  std::map<std::string, PDFObject> m_groups;
};

} // namespace SX_PDF
