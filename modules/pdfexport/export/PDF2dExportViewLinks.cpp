// Hyperlinks of an export view: web and file addresses, and links between exported layouts.
#include "export/PDF2dExportView.h"

#include "export/PDF2dExportDevice.h"
#include "export/PdfExportParamsHolder.h"
#include "kit/HxError.h"
#include "pdftoolkit/PDFAnnotations.h"
#include "pdftoolkit/PDFOCManager.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace SX_PDF_2D_EXPORT {

std::string escapeLinkAddress(const HxString& address)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (wchar_t c : address.str()) {
    const std::string bytes = HxString(std::wstring(1, c)).toStdString();
    if (bytes.size() == 1)
      escaped += bytes;
    else
      for (unsigned char b : bytes)
        escaped += {'%', kHex[b >> 4], kHex[b & 0xF]};
  }
  return escaped;
}

int PDF2dExportView::linkedPage(const LinkArea& link)
{
  const PDFExportParams& params = paramsHolder()->params();
  auto* pDevice = dynamic_cast<PDF2dExportDevice*>(device());
  if (pDevice && pDevice->layoutPages()) {
    const int page = pDevice->layoutPages()->findPage(link.name, link.subLocation, params.m_database);
    if (page >= 0)
      return page;
  }
  for (unsigned i = 0; i < params.m_layouts.length(); ++i) {
    if (params.m_layouts.at(i) != link.subLocation)
      continue;
    if (params.m_databases.isEmpty())
      return int(i);
    if (i >= params.m_databases.length())
      throw HxError_InvalidIndex();
    if (params.m_databases.at(i).get() == params.m_database)
      return int(i);
  }
  return -1;
}

void PDF2dExportView::tieToLayer(SX_PDF::PDFObject annotation, const HxString& layerName) const
{
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder || !pHolder->params().hasFlag(kLayers) || layerName.isEmpty() || annotation.isNull())
    return;
  SX_PDF::PDFOCManager& groups = pHolder->document().ocManager();
  SX_PDF::PDFObject group = groups.getOCGbyName(layerName.toStdString());
  if (group.isNull())
    group = groups.createOCG(layerName.toStdString(), pHolder->isLayerOriginallyVisible(layerName));
  annotation.replaceKey("/OC", group);
}

void PDF2dExportView::writeHyperlinks()
{
  PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder || !pHolder->m_currentPage.isDictionary())
    return;
  const double toPoints = 72.0 / pHolder->params().m_geomDPI;
  for (const LinkArea& link : m_links) {
    if ((link.name.isEmpty() && link.subLocation.isEmpty()) || !(link.minX < link.maxX || link.minY < link.maxY))
      continue;
    const std::array<double, 4> rect{link.minX * toPoints, link.minY * toPoints, link.maxX * toPoints,
                                     link.maxY * toPoints};
    // A web address or a file, unless the link names a place inside a drawing.
    const std::wstring name = link.name.str();
    auto startsAs = [&](const wchar_t* prefix) {
      for (size_t i = 0; i < 4; ++i)
        if (wchar_t(std::towlower(wint_t(name[i]))) != prefix[i])
          return false;
      return true;
    };
    const bool web = name.size() >= 5 && (startsAs(L"http") || startsAs(L"www."));
    if (!link.name.isEmpty() && (web || link.subLocation.isEmpty())) {
      std::wstring target = name;
      std::replace(target.begin(), target.end(), L'\\', L'/');
      const std::string address = PDF2dExportGeometry::encodeFileURL(escapeLinkAddress(HxString(target)));
      if (!address.empty())
        tieToLayer(SX_PDF::addLinkAnnotation(pHolder->document(), pHolder->m_currentPage, rect, address), link.layer);
      continue;
    }
    // A link into the document needs another page to go to; a "view,layout" place names
    // the layout after its comma.
    if (pHolder->params().m_layouts.length() < 2 || link.subLocation.isEmpty())
      continue;
    LinkArea inside = link;
    const std::wstring place = link.subLocation.str();
    if (const size_t comma = place.find(L','); comma != std::wstring::npos)
      inside.subLocation = HxString(place.substr(comma + 1));
    const int page = linkedPage(inside);
    SX_PDF::PDFObject kids = pHolder->document().Root().getKey("/Pages").getKey("/Kids");
    if (page < 0 || !kids.isArray())
      continue;
    if (page >= kids.getArrayNItems())
      throw HxError_InvalidIndex();
    tieToLayer(SX_PDF::addGoToAnnotation(pHolder->document(), pHolder->m_currentPage, rect, kids.getArrayItem(page)),
               link.layer);
  }
  m_links.clear();
}

} // namespace SX_PDF_2D_EXPORT
