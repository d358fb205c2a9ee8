// Optional content groups and their default configuration.
#include "pdftoolkit/PDFOCManager.h"

#include "pdftoolkit/PDFDocumentDictionaries.h"
#include "pdftoolkit/PdfException.h"

namespace SX_PDF {

// Registers layers in the catalog and remembers them by name in m_groups, which makes a name
// unique within one manager. Creating a group first ensures /OCProperties exists, then lists the
// group there and in a configuration. The short createOCG finds or makes the default configuration
// and hands over to the long one.
PDFSmartPtr<PDFOCPropertiesDictionary> PDFOCManager::properties()
{
  auto catalog = PDFCatalogDictionary::ofDocument(m_document);
  if (!catalog)
    return nullptr;
  if (!catalog->getOCProperties())
    catalog->AddItem("OCProperties", PDFOCPropertiesDictionary::createObject(m_document, false));
  return catalog->getOCProperties();
}

PDFObject PDFOCManager::createOCG(const std::string& name,
                                  const PDFSmartPtr<PDFOCConfigurationDictionary>& configuration, bool visible,
                                  bool locked, PDFResourceDictionary* resources)
{
  // Comes before the checks, so a known name is answered whatever the other arguments are: its
  // visibility and lock stay, and the given resources get no entry.
  if (const auto it = m_groups.find(name); it != m_groups.end())
    return it->second;
  auto groups = properties();
  if (!groups || !configuration)
    throw PdfException(PdfException::kOcgDocumentIsNull);
  // Indirect, so the lists and the resources below can refer to one shared group object.
  auto group = PDFOCGroupDictionary::createObject(m_document, true);
  group->AddItem("Name", PDFObjects::utf16TextString(name));
  groups->getOCGs()->append(group);
  // PDF/A-2 wants every configuration named.
  if (!configuration->HasItem("Name"))
    configuration->AddItem("Name", PDFObjects::textString(L"Layers"));
  configuration->getOrder()->append(group);
  (visible ? configuration->getON() : configuration->getOFF())->append(group);
  if (locked)
    configuration->getLocked()->append(group);
  if (resources)
    PDFObjects::addResource(resources->object(), "/Properties", "oc", group->object());
  // Recorded last: if a step above throws, the name is not remembered.
  m_groups[name] = group->object();
  return group->object();
}

PDFObject PDFOCManager::createOCG(const std::string& name, bool visible)
{
  // Looked up here as well, so that a known name does not cause a default configuration to be
  // made.
  if (const auto it = m_groups.find(name); it != m_groups.end())
    return it->second;
  auto groups = properties();
  if (!groups)
    throw PdfException(PdfException::kOcgDocumentIsNull);
  if (!groups->getD())
    groups->AddItem("D", PDFOCConfigurationDictionary::createObject(m_document, false));
  return createOCG(name, groups->getD(), visible, false);
}

PDFObject PDFOCManager::getOCGbyName(const std::string& name) const
{
  const auto it = m_groups.find(name);
  return it == m_groups.end() ? QPDFObjectHandle::newNull() : it->second;
}

} // namespace SX_PDF
