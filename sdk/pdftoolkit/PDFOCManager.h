#pragma once

#include <map>
#include <string>

#include "pdftoolkit/PDFDocument.h"

namespace SX_PDF
{

// The optional content groups of one document, listed in the catalog's /OCProperties.
class PDFOCManager
{
public:
  explicit PDFOCManager(PDFDocument& document) : m_document(document) {}

  // A new group shown in the default configuration when visible; an existing name
  // answers its group unchanged. Throws PdfException kOcgDocumentIsNull without a catalog.
  PDFObject createOCG(const std::string& name, bool visible = true);
  // The group of that name, or a null object.
  PDFObject getOCGbyName(const std::string& name) const;
  // The /Order entry of the group (the group itself), or a null object.
  PDFObject getOCGNodeByName(const std::string& name) const { return getOCGbyName(name); }
  // Forgets every group (a new export starts from none).
  void clearLayersData() { m_groups.clear(); }
  size_t groupCount() const { return m_groups.size(); }

private:
  PDFDocument& m_document;
  std::map<std::string, PDFObject> m_groups;
};

} // namespace SX_PDF
