// Link and note annotations of the PDF export geometry, tied to the optional content of
// their layer when layers are exported.
#include "export/PDF2dExportGeometry.h"

#include "export/PdfExportParamsHolder.h"
#include "kit/HxError.h"
#include "kit/HxSystemServices.h"
#include "pdftoolkit/PDFAnnotations.h"
#include "pdftoolkit/PDFDocumentDictionaries.h"
#include "pdftoolkit/PDFOCManager.h"
#include "pdftoolkit/PdfException.h"

#include <algorithm>

namespace SX_PDF_2D_EXPORT {

namespace {
std::array<double, 4> rectangle(const HxGeExtents2d& extents)
{
  return {extents.minPoint().x, extents.minPoint().y, extents.maxPoint().x, extents.maxPoint().y};
}

bool isEmptyArea(const HxGeExtents2d& extents)
{
  return !extents.isValidExtents() || extents.minPoint().isEqualTo(extents.maxPoint());
}
} // namespace

std::string escapeLinkAddress(const HxString& address)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (wchar_t c : address.str()) {
    const std::string bytes = HxString(std::wstring(1, c)).toStdString();
    if (bytes.size() == 1)
      escaped += bytes;
    else if (bytes.size() <= 4)
      for (unsigned char b : bytes)
        escaped += {'%', kHex[b >> 4], kHex[b & 0xF]};
    else
      return std::string();
  }
  return escaped;
}

bool PDF2dExportGeometry::addLayerCompanion(const SX_PDF::PDFSmartPtr<SX_PDF::PDFAnnotationDictionary>& annotation)
{
  PdfExportParamsHolder& h = holder();
  if (!h.m_currentPage.isDictionary() || !annotation->HasItem("Rect"))
    return false;
  const HxString guid = hxrxSystemServices()->createGuid();
  if (guid.isEmpty())
    return false;
  SX_PDF::PDFObject rect = annotation->Find("Rect");
  if (rect.isNull())
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  CreateOC4Layer(guid, true);
  SX_PDF::PDFObject group = h.document().ocManager().getOCGNodeByName(guid.toStdString());
  if (group.isNull())
    return false;
  auto companion = SX_PDF::addBlankSquareAnnotation(h.document(), h.m_currentPage, rect);
  companion->setOC(group);
  // The companion lies beneath the annotation it comes with, which stays the one a click
  // on the rectangle meets.
  auto annots = SX_PDF::typedView<SX_PDF::PDFPageDictionary>(h.document(), h.m_currentPage)->getAnnots();
  const int below = annots->indexOf(annotation->object());
  if (below >= 0) {
    annots->erase(annots->size() - 1);
    annots->insert(below, companion->object());
  }
  m_layerCompanionAdded = true;
  return true;
}

bool PDF2dExportGeometry::applyLayerToAnnotation(const HxString& layer,
                                                 const SX_PDF::PDFSmartPtr<SX_PDF::PDFAnnotationDictionary>& annotation)
{
  PdfExportParamsHolder& h = holder();
  if (!h.params().hasFlag(kLayers) || layer.isEmpty() || !annotation)
    return false;
  // The first annotation of a view's output brings a blank companion on a group of its own,
  // which no layer switch hides.
  if (!m_layerCompanionAdded && !addLayerCompanion(annotation))
    return false;
  SX_PDF::PDFObject group = h.document().ocManager().getOCGNodeByName(layer.toStdString());
  if (group.isNull())
    group = CreateOC4Layer(layer, false);
  if (group.isNull())
    return false;
  annotation->setOC(group);
  return true;
}

void PDF2dExportGeometry::dc_hyperlink(const HxGeExtents2d& extents, const HxString& target, const HxString& layer,
                                       bool toLayout, int pageIndex)
{
  PdfExportParamsHolder& h = holder();
  if (isEmptyArea(extents) || !h.m_currentPage.isDictionary())
    return;
  SX_PDF::PDFSmartPtr<SX_PDF::PDFAnnotationDictionary> link;
  if (!toLayout) {
    const std::string address = encodeFileURL(escapeLinkAddress(target));
    if (address.empty())
      return;
    link = SX_PDF::addLinkAnnotation(h.document(), h.m_currentPage, rectangle(extents), address);
  } else {
    const PDFExportParams& params = h.params();
    int page = pageIndex;
    for (unsigned i = 0; page < 0 && i < params.m_layouts.length(); ++i)
      if (params.m_layouts.at(i) == target &&
          (params.m_databases.isEmpty() ||
           (i < params.m_databases.length() && params.m_databases.at(i).get() == params.m_database)))
        page = int(i);
    if (page < 0)
      return;
    auto catalog = SX_PDF::PDFCatalogDictionary::ofDocument(h.document());
    auto pages = catalog ? catalog->getPages() : nullptr;
    if (!pages)
      throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
    auto target = pages->getKid(page);
    if (!target)
      throw HxError_InvalidIndex();
    link = SX_PDF::addGoToAnnotation(h.document(), h.m_currentPage, rectangle(extents), target->object());
  }
  // A link whose layer tie fails stays, shown on every layer: it is the drawing's, and
  // being unable to hide it with its layer is no reason to lose it (nor is an export
  // without layers, which ties nothing).
  applyLayerToAnnotation(layer, link);
}

void PDF2dExportGeometry::dc_textAnnot(const HxGeExtents2d& extents, const HxString& title, const HxString& text,
                                       const HxString& layer)
{
  PdfExportParamsHolder& h = holder();
  if (isEmptyArea(extents) || !h.m_currentPage.isDictionary())
    return;
  auto note = SX_PDF::addSquareAnnotation(h.document(), h.m_currentPage, rectangle(extents), {0, 0, 0}, text.str());
  note->RemoveItem("C");
  note->AddItem("T", SX_PDF::PDFObjects::textString(title.str()));
  note->setNoBorder();
  // Kept whether or not the tie succeeds, as a link is.
  applyLayerToAnnotation(layer, note);
}

} // namespace SX_PDF_2D_EXPORT
