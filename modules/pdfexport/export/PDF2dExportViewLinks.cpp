// Hyperlinks and notes of an export view, one of each per drawable: web and file addresses,
// links between exported layouts, and the words of text drawn as geometry.
#include "export/PDF2dExportView.h"

#include "dbroot/HxDbEntityHyperlinkPE.h"
#include "dbroot/HxGsDbRootLinkage.h"
#include "export/PDF2dExportDevice.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportViewRecords.h"
#include "kit/HxError.h"
#include "kit/HxStringCompare.h"

#include <algorithm>

namespace SX_PDF_2D_EXPORT {

namespace {
// Whether the address starts with the four letters of the prefix, whatever their case.
bool startsAs(const std::wstring& name, const wchar_t* prefix)
{
  return Hx_stricmp(name.substr(0, 4).c_str(), prefix) == 0;
}
} // namespace

// The page rectangle, in points, of a device box. The boxes a view collects are in device
// units whether they were drawn or played from a metafile.
void textExtentsTo2d(const PDF2dExportView& view, const HxGeExtents3d& extents, bool, HxGeExtents2d& rect)
{
  const PdfExportParamsHolder* pHolder = view.paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  if (!extents.isValidExtents())
    return;
  const double toPoints = 72.0 / pHolder->params().m_geomDPI;
  rect.set(HxGePoint2d(extents.minPoint().x * toPoints, extents.minPoint().y * toPoints),
           HxGePoint2d(extents.maxPoint().x * toPoints, extents.maxPoint().y * toPoints));
}

int PDF2dExportView::linkedPage(const HxString& fileName, const HxString& layout) const
{
  const PDFExportParams& params = paramsHolder()->params();
  auto* pDevice = dynamic_cast<PDF2dExportDevice*>(device());
  if (pDevice && pDevice->layoutPages()) {
    const int page = pDevice->layoutPages()->findPage(fileName, layout, params.m_database);
    if (page >= 0)
      return page;
  }
  for (unsigned i = 0; i < params.m_layouts.length(); ++i) {
    if (params.m_layouts.at(i) != layout)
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

bool PDF2dExportView::getHyperlink(const HxGiDrawable* pDrawable, HyperlinkData& data) const
{
  const PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  HxRxClass* pClass = pDrawable ? pDrawable->isA() : nullptr;
  HxRxClass* pPEClass = HxDbEntityHyperlinkPE::desc();
  // A layout's links are its entities', not its own.
  if (!pClass || !pPEClass || !pHolder->params().hasFlag(kHyperlinks) || HxGsDbRootLinkage::isLayoutDrawable(pDrawable))
    return false;
  const HxDbEntityHyperlinkPEPtr pLinks = HxDbEntityHyperlinkPE::cast(pClass->getX(pPEClass).get());
  if (pLinks.isNull())
    return false;
  const std::vector<HxDbHyperlink> links = pLinks->getHyperlinkCollection(pDrawable, true, true);
  if (links.empty())
    return false;
  const std::wstring name = links.front().name.str(), place = links.front().subLocation.str();
  if (name.empty() && place.empty())
    return false;
  const bool web = name.size() >= 5 && (startsAs(name, L"http") || startsAs(name, L"www."));
  if (!name.empty() && (web || place.empty())) {
    std::wstring target = name;
    std::replace(target.begin(), target.end(), L'\\', L'/');
    data.m_target = HxString(target);
    data.m_bInternal = false;
    return true;
  }
  // A link into the document needs another page to go to; a "view,layout" place names
  // the layout after its comma.
  const PDFExportParams& params = pHolder->params();
  if (params.m_layouts.length() < 2)
    return false;
  std::wstring layout = place;
  if (const size_t comma = layout.find(L','); comma != std::wstring::npos)
    layout.erase(0, comma + 1);
  bool exported = false;
  for (unsigned i = 0; i < params.m_layouts.length(); ++i)
    exported = exported || params.m_layouts.at(i).str() == layout;
  if (!exported)
    return false;
  const int page = linkedPage(HxString(name), HxString(layout));
  // A layout of another file that this export leaves out.
  if (page < 0 && !name.empty())
    return false;
  data.m_target = HxString(layout);
  data.m_bInternal = true;
  data.m_pageIndex = page;
  return true;
}

void PDF2dExportView::passHyperlinkToGeometry(const HyperlinkData& data, const HxGeExtents3d& extents,
                                              bool fromMetafile)
{
  if (!m_pGeometry)
    return;
  HxGeExtents2d rect;
  textExtentsTo2d(*this, extents, fromMetafile, rect);
  HxString layerName;
  if (paramsHolder()->params().hasFlag(kLayers))
    layerName = data.m_layerName.isEmpty() ? layer() : data.m_layerName;
  m_pGeometry->dc_hyperlink(rect, data.m_target, layerName, data.m_bInternal, data.m_pageIndex);
}

void PDF2dExportView::passHyperlinkToMetafiler(const HyperlinkData& data)
{
  record(std::make_unique<RecHyperlink>(data));
}

void PDF2dExportView::passTextAnnotationToGeometry(const HxString& text, const HxString& layerName,
                                                   const HxGeExtents3d& extents, bool fromMetafile)
{
  if (!m_pGeometry || text.isEmpty())
    return;
  HxGeExtents2d rect;
  textExtentsTo2d(*this, extents, fromMetafile, rect);
  HxString noteLayer;
  if (paramsHolder()->params().hasFlag(kLayers))
    noteLayer = layerName.isEmpty() ? layer() : layerName;
  m_pGeometry->dc_textAnnot(rect, L"Text", text, noteLayer);
}

void PDF2dExportView::passTextAnnotationToMetafiler(const HxString& layerName)
{
  if (!m_pendingAnnotation.isEmpty())
    record(std::make_unique<RecTextAnnot>(m_pendingAnnotation, layerName));
  m_pendingAnnotation = HxString();
}

void PDF2dExportView::setAnnotationText(const wchar_t* text, int length, const HxGiTextStyle& style)
{
  const PdfExportParamsHolder* pHolder = paramsHolder();
  if (!pHolder)
    throw HxError(kNullPtr);
  const PDFExportParams& params = pHolder->params();
  const bool asGeometry = params.hasFlag(style.shapeFont ? kShxAsGeometry : kTrueTypeAsGeometry);
  if (!text || !asGeometry || deviceWritesHiddenTextCopy() || exportSearchableTextOnly() || !isSearchableText(style))
    return;
  const std::wstring words = length < 0 ? std::wstring(text) : std::wstring(text, size_t(length));
  m_pendingAnnotation = HxString(m_pendingAnnotation.str() + L" " + words);
}

void PDF2dExportView::openDrawableBox()
{
  m_drawableBoxes.emplace_back();
}

HxGeExtents3d PDF2dExportView::closeDrawableBox()
{
  if (m_drawableBoxes.empty())
    return HxGeExtents3d();
  const HxGeExtents3d box = m_drawableBoxes.back();
  m_drawableBoxes.pop_back();
  if (!m_drawableBoxes.empty())
    m_drawableBoxes.back().addExt(box);
  return box;
}

HxGeExtents3d PDF2dExportView::drawableBox() const
{
  return m_drawableBoxes.empty() ? HxGeExtents3d() : m_drawableBoxes.back();
}

bool PDF2dExportView::doDrawImp(uint32_t, const HxGiDrawable* pDrawable, const HxString& layerName)
{
  HyperlinkData link;
  const bool linked = getHyperlink(pDrawable, link);
  if (linked)
    link.m_layerName = layerName;
  // The enclosing drawable gets its link and note back, and its box stays the innermost,
  // also when this drawable's drawing throws.
  struct Enclosing
  {
    PDF2dExportView& view;
    const HyperlinkData* pLink;
    HxString annotation;
    bool boxOpen = true;
    ~Enclosing()
    {
      if (boxOpen)
        view.abandonDrawableBox();
      view.m_pPendingHyperlink = pLink;
      view.m_pendingAnnotation = annotation;
    }
  } enclosing{*this, m_pPendingHyperlink, m_pendingAnnotation};
  m_pPendingHyperlink = linked ? &link : nullptr;
  m_pendingAnnotation = HxString();
  if (isRecording())
    record(std::make_unique<RecDrawableBox>(true));
  openDrawableBox();
  HxGsBaseVectorizer::draw(pDrawable);
  enclosing.boxOpen = false;
  if (isRecording()) {
    if (linked)
      passHyperlinkToMetafiler(link);
    passTextAnnotationToMetafiler(layerName);
    record(std::make_unique<RecDrawableBox>(false));
    closeDrawableBox();
  } else {
    // A pass that only measures leaves the page as it is.
    if (!updateExtentsOnly()) {
      const HxGeExtents3d box = drawableBox();
      if (linked)
        passHyperlinkToGeometry(link, box, false);
      passTextAnnotationToGeometry(m_pendingAnnotation, layerName, box, false);
    }
    closeDrawableBox();
  }
  return true;
}

void PDF2dExportView::abandonDrawableBox() noexcept
{
  try {
    if (isRecording())
      record(std::make_unique<RecDrawableBox>(false));
  } catch (...) {
    // The recording fails with the drawing: nobody plays it.
  }
  closeDrawableBox();
}

} // namespace SX_PDF_2D_EXPORT
