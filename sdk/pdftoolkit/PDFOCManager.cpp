// Optional content groups and their default configuration.
#include "pdftoolkit/PDFOCManager.h"

#include "pdftoolkit/PdfException.h"

namespace SX_PDF {

PDFObject PDFOCManager::createOCG(const std::string& name, bool visible)
{
  if (const auto it = m_groups.find(name); it != m_groups.end())
    return it->second;
  PDFObject catalog = m_document.Root();
  if (!catalog.isDictionary())
    throw PdfException(PdfException::kOcgDocumentIsNull);
  PDFObject group = m_document.newDictionary(true, "OCG");
  group.replaceKey("/Name", PDFObjects::textString(std::wstring(name.begin(), name.end())));
  PDFObject properties = PDFObjects::subDictionary(catalog, "/OCProperties");
  PDFObjects::subArray(properties, "/OCGs").appendItem(group);
  PDFObject defaults = PDFObjects::subDictionary(properties, "/D");
  // PDF/A-2 wants every configuration named.
  if (!defaults.hasKey("/Name"))
    defaults.replaceKey("/Name", PDFObjects::textString(L"Layers"));
  PDFObjects::subArray(defaults, "/Order").appendItem(group);
  PDFObjects::subArray(defaults, visible ? "/ON" : "/OFF").appendItem(group);
  m_groups[name] = group;
  return group;
}

PDFObject PDFOCManager::getOCGbyName(const std::string& name) const
{
  const auto it = m_groups.find(name);
  return it == m_groups.end() ? QPDFObjectHandle::newNull() : it->second;
}

} // namespace SX_PDF
