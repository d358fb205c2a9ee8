// Validation of the export parameters: version raising, layouts, page sizes, PDF/A.
#include "export/PdfExportParamsHolder.h"
#include "export/PdfTrueTypeTextFont.h"

#include "dbroot/HxDbBaseDatabasePE.h"
#include "dbroot/HxDbBaseLayoutPE.h"
#include "export/PagesetupToLayout.h"
#include "export/PdfExportServiceInterface.h"
#include "kit/HxError.h"
#include "module/PdfExportResults.h"
#include "pdftoolkit/PDFOCManager.h"

#include <algorithm>
#include <cmath>

namespace SX_PDF_2D_EXPORT {
namespace {
// An inch is 72 points or 25.4 mm, so A4's 210 x 297 mm becomes about 595.28 x 841.89 points.
constexpr double kMillimetresToPoints = 72.0 / 25.4;
constexpr double kMaxPaperPoints = 14400.0;
constexpr double kPointTolerance = 1e-10;
const HxGsPageParams kA4Portrait(210.0, 297.0);

// Accepts a page only if the margins leave some area between them: 105 + 105 mm on a width of 210
// mm is refused. A value that is not a number fails its comparison and so refuses the page too.
bool pageFitsItsMargins(double width, double height, double left, double right, double top, double bottom)
{
  const double e = 1e-10;
  return width - kPointTolerance >= -e && height - kPointTolerance >= -e && left >= -e && right >= -e && top >= -e &&
         bottom >= -e && left + right < width - kPointTolerance && top + bottom < height - kPointTolerance;
}

bool isFinitePage(const HxGsPageParams& page)
{
  for (const double value : {page.getPaperWidth(), page.getPaperHeight(), page.getLeftMargin(), page.getRightMargin(),
                             page.getTopMargin(), page.getBottomMargin()})
    if (!std::isfinite(value))
      return false;
  return true;
}
} // namespace

// The order of the steps matters: layouts are resolved first because their number sets the number
// of pages, and page sizes are in points only after resolvePageSizes, which the paper limit and
// applyPdfA1 rely on. On a failure m_params keeps whatever was changed up to then.
uint32_t PdfExportParamsHolder::init(const PDFExportParams& params)
{
  m_params = params;
  if (uint32_t result = checkVersionAndPrc())
    return result;
  if (!m_params.m_database && m_params.m_databases.isEmpty())
    return kDatabaseNull;
  if (!m_params.m_output)
    return kOutputStreamUninit;
  // A geometry resolution of 0 would divide every page by zero when scaled to points.
  if (!m_params.m_bitmapDPI || !m_params.m_geomDPI || !m_params.m_colorImagesDPI || !m_params.m_bwImagesDPI)
    return kInvalidResolution;
  if (uint32_t result = resolveLayouts())
    return result;
  if (uint32_t result = resolvePageSizes())
    return result;
  for (const HxGsPageParams& page : m_params.m_pageParams) {
    // A size or margin that is not a number passes every comparison below, and then
    // becomes an integer box on the page.
    if (!isFinitePage(page))
      return kInvalidPaper;
    // 5080 mm converts to 14400 points give or take the last bit. The margins are the page
    // loop's to judge.
    if (page.getPaperWidth() > kMaxPaperPoints + 1e-9 || page.getPaperHeight() > kMaxPaperPoints + 1e-9)
      return kInvalidPaper;
  }
  if (!m_params.hasFlag(kLayers))
    m_params.m_flags &= ~uint32_t(kOffLayers);
  else if (m_params.hasFlag(kOffLayers))
    showAllLayers();
  if (m_params.m_pdfAMode == 1)
    applyPdfA1();
  else if (m_params.m_pdfAMode == 2 && m_params.m_version <= 16)
    m_params.m_version = 17;
  // Comes after applyPdfA1, which edits the same flag word. Text drawn as outlines needs no font,
  // so kTrueTypeAsGeometry leaves the embedding flags alone.
  if (m_params.m_pdfAMode != 0 && !m_params.hasFlag(kTrueTypeAsGeometry))
    m_params.m_flags = (m_params.m_flags | kFontEmbedding) & ~uint32_t(kFontEmbeddingVariant);
  m_document.ocManager().clearLayersData();
  return kPdfOk;
}

// Raises the version to what the requested features need: 13 or lower becomes 14, layers lift 14
// to 15, a watermark lifts 14 or 15 to 16, and measuring viewports lift anything from 14 to 16 to
// 17. A request for 13 with layers and a watermark thus ends at 16.
uint32_t PdfExportParamsHolder::checkVersionAndPrc()
{
  if (m_params.m_prcMode != 0 && m_params.hasFlag(kUseHLR))
    return kPrcWithHlr;
  int& version = m_params.m_version;
  if (version <= 13)
    version = 14;
  if (version >= 14 && version <= 16) {
    if (m_params.hasFlag(kMeasuringViewports))
      version = 17;
    else if (version == 14 && (m_params.hasFlag(kLayers) || m_params.hasFlag(kOffLayers)))
      version = 15;
    if ((version == 14 || version == 15) && !m_params.m_watermarks.isEmpty())
      version = 16;
  }
  // A version above 1.7 stays as asked: the file is then written in the toolkit's own.
  if (m_params.m_prcMode != 0) {
    // A 3D export runs without the graphics cache, is refused together with PDF/A, and needs at
    // least version 17 and a registered service.
    m_params.m_useGsCache = false;
    if (m_params.m_pdfAMode != 0)
      return kInternalError;
    version = std::max(version, 17);
    if (!pdfExportService())
      return kPrcServiceMissed;
  }
  return kPdfOk;
}

// Layouts and databases are parallel lists: layout i belongs to database i. Without a list of
// databases the index is ignored.
void PdfExportParamsHolder::selectDatabase(unsigned index)
{
  if (!m_params.m_databases.isEmpty())
    m_params.m_database = m_params.m_databases.at(index).get();
}

// Leaves m_database at the database of the last layout looked at, so code that goes through the
// layouts again has to select again.
uint32_t PdfExportParamsHolder::resolveLayouts()
{
  if (!m_params.m_layouts.isEmpty()) {
    for (unsigned i = 0; i < m_params.m_layouts.length(); ++i) {
      selectDatabase(i);
      if (!m_params.m_database ||
          !HxDbBaseDatabasePEPtr(m_params.m_database)->findLayout(m_params.m_database, m_params.m_layouts[i]))
        return kLayoutNameMissing;
    }
    return kPdfOk;
  }
  // Only a list of databases: its first one gives the current layout.
  if (!m_params.m_database)
    m_params.m_database = m_params.m_databases.isEmpty() ? nullptr : m_params.m_databases[0].get();
  if (!m_params.m_database)
    return kDatabaseNull;
  HxRxObjectPtr pLayout = HxDbBaseDatabasePEPtr(m_params.m_database)->currentLayout(m_params.m_database);
  if (!pLayout)
    return kLayoutNameMissing;
  m_params.m_layouts.append(HxDbBaseLayoutPEPtr(pLayout.get())->name(pLayout.get()));
  // Starts from A4 in millimetres, which stays when the layout names no medium or its paper does
  // not fit its margins.
  if (m_params.m_pageParams.isEmpty()) {
    HxGsPageParams page = kA4Portrait;
    getPageParamsFromLayout(pLayout.get(), page);
    m_params.m_pageParams.append(page);
  }
  return kPdfOk;
}

uint32_t PdfExportParamsHolder::resolvePageSizes()
{
  const unsigned layouts = m_params.m_layouts.length();
  HxArray<HxGsPageParams>& pages = m_params.m_pageParams;
  // Zoomed to extents, the sizes already in the list count, and one page can serve every layout: 3
  // layouts accept 1 or 3 pages and refuse 2.
  if (m_params.hasFlag(kZoomToExtents)) {
    if (pages.length() != 1 && pages.length() != layouts)
      return kLayoutPageCountMismatch;
    for (HxGsPageParams& page : pages)
      page.scale(kMillimetresToPoints);
    // Scaling comes before the copying, so each size is converted just once. The first page is
    // copied out because resize may move the array's storage.
    if (pages.length() == 1 && layouts > 1) {
      const HxGsPageParams first = pages[0];
      pages.resize(layouts, first);
    }
    return kPdfOk;
  }
  // Otherwise the sizes come from the layouts. Extra pages are dropped and absent ones begin as
  // A4, which stays where a layout's paper does not fit its margins.
  pages.resize(layouts, kA4Portrait);
  for (unsigned i = 0; i < layouts; ++i) {
    selectDatabase(i);
    // The named object lives until the end of the iteration, so it is in place while the layout is
    // found and read. It takes the database just selected.
    PagesetupToLayout scope(m_params.m_database, i);
    HxRxObjectPtr pLayout =
        HxDbBaseDatabasePEPtr(m_params.m_database)->findLayout(m_params.m_database, m_params.m_layouts[i]);
    if (getPageParamsFromLayout(pLayout.get(), pages[i]) != kPdfOk)
      return kPageParamsFromLayout;
    pages[i].scale(kMillimetresToPoints);
  }
  return kPdfOk;
}

void PdfExportParamsHolder::applyPdfA1()
{
  // PDF/A-1 builds on PDF 1.4, so this overrides any raise made by checkVersionAndPrc.
  m_params.m_version = 14;
  m_params.m_documentOption3 = true;
  m_params.m_imageQuality = 40;
  m_params.m_flags = (m_params.m_flags & ~uint32_t(0x6330)) | kDocumentOption1;
  if (m_params.m_pageParams.isEmpty())
    throw HxError_InvalidIndex();
  // PDF/A-1 limits coordinates to 32000: lower the vector resolution until the first page fits.
  const HxGsPageParams& first = m_params.m_pageParams[0];
  const double size = first.getPaperWidth() > first.getPaperHeight() ? first.getPaperWidth() : first.getPaperHeight();
  // At 7200 dpi an A4 page is 841.89 * 7200 / 72 = 84189 units long, so n becomes 7200 / (84189 /
  // 32000) = 2736 and is then rounded down to (2736 - 100) / 100 * 100 = 2600, which gives about
  // 30402 units.
  const double deviceUnits = size * m_params.m_geomDPI / 72.0;
  if (deviceUnits <= 32000.0)
    return;
  int n = static_cast<uint16_t>(m_params.m_geomDPI / (deviceUnits / 32000.0));
  if (n >= 201)
    n = (n - 100) / 100 * 100;
  n = std::max(n, 72);
  if (n <= 40000)
    m_params.m_geomDPI = static_cast<uint16_t>(n);
  // Image resolutions are only lowered to the new limit, never raised.
  if (m_params.m_geomDPI >= n) {
    m_params.m_colorImagesDPI = static_cast<uint16_t>(std::min<int>(m_params.m_colorImagesDPI, n));
    m_params.m_bwImagesDPI = static_cast<uint16_t>(std::min<int>(m_params.m_bwImagesDPI, n));
  }
}

// A missing layout or an empty media name is a failure. Paper that does not fit its margins is
// not: page then stays as the caller filled it.
uint32_t PdfExportParamsHolder::getPageParamsFromLayout(const HxRxObject* pLayout, HxGsPageParams& page)
{
  HxDbBaseLayoutPEPtr pPE(pLayout);
  if (!pLayout || pPE->mediaName(pLayout).isEmpty())
    return kPageParamsFromLayout;
  double width, height, left, right, top, bottom;
  pPE->paperSize(pLayout, width, height);
  pPE->margins(pLayout, left, right, top, bottom);
  const int rotation = pPE->plotRotation(pLayout);
  // Rotations 1 and 3 turn the sheet sideways: 210 x 297 with left 5 and top 10 becomes 297 x 210
  // with left 10 and top 5.
  if (rotation == 1 || rotation == 3) {
    std::swap(width, height);
    std::swap(left, top);
    std::swap(right, bottom);
  }
  if (pageFitsItsMargins(width, height, left, right, top, bottom))
    page.set(width, height, left, right, top, bottom);
  return kPdfOk;
}

void PdfExportParamsHolder::showAllLayers()
{
  m_shownLayerNames.clear();
  m_frozenLayers.clear();
  if (!m_params.m_databases.isEmpty()) {
    for (const HxRxObjectPtr& pDb : m_params.m_databases)
      showAllLayers(pDb.get());
  } else
    showAllLayers(m_params.m_database);
}

void PdfExportParamsHolder::showAllLayers(HxRxObject* pDb)
{
  if (!pDb)
    return;
  for (const HxRxObjectPtr& pLayer : HxDbBaseDatabasePEPtr(pDb)->layers(pDb)) {
    HxDbBaseLayerPEPtr pPE(pLayer.get());
    const HxString name = pPE->name(pLayer.get());
    // A layer both off and frozen enters the name list twice, which makes no difference to the
    // search in isLayerOriginallyVisible. Only frozen layers keep their object, for frozenLayers
    // to use.
    if (pPE->isOff(pLayer.get())) {
      pPE->setOff(pLayer.get(), false);
      m_shownLayerNames.append(name);
    }
    if (pPE->isFrozen(pLayer.get())) {
      pPE->setFrozen(pLayer.get(), false);
      m_frozenLayers[name.str()] = pLayer;
      m_shownLayerNames.append(name);
    }
  }
}

void PdfExportParamsHolder::frozenLayers(bool freeze)
{
  for (auto& [name, pLayer] : m_frozenLayers)
    HxDbBaseLayerPEPtr(pLayer.get())->setFrozen(pLayer.get(), freeze);
}

bool PdfExportParamsHolder::isLayerOriginallyVisible(const HxString& layer) const
{
  for (const HxString& shown : m_shownLayerNames)
    if (shown == layer)
      return false;
  // A name such as "WALLS||frozen" is looked up as WALLS and counts as not visible if
  // showAllLayers thawed that layer. A name shorter than the suffix returns first, which keeps the
  // subtraction from wrapping.
  static const std::wstring kFrozenSuffix = L"||frozen";
  const std::wstring name = layer.str();
  if (name.size() < kFrozenSuffix.size() ||
      name.compare(name.size() - kFrozenSuffix.size(), kFrozenSuffix.size(), kFrozenSuffix) != 0)
    return true;
  return m_frozenLayers.count(name.substr(0, name.size() - kFrozenSuffix.size())) == 0;
}

std::shared_ptr<HxGiShapeFont> PdfExportParamsHolder::shapeFont(const HxString& fontFile)
{
  auto found = m_shapeFonts.find(fontFile.str());
  if (found != m_shapeFonts.end())
    return found->second;
  std::string problem;
  std::shared_ptr<HxGiShapeFont> font = HxGiShapeFont::load(fontFile.toStdString(), &problem);
  if (!font)
    addUnusedFontNote(fontFile, problem);
  // A failed load is stored as null too, so the file is read and reported just once.
  return m_shapeFonts[fontFile.str()] = font;
}

std::shared_ptr<SX_PDF::PDFFontProgram> PdfExportParamsHolder::fontProgram(const HxString& fontFile)
{
  auto found = m_fontPrograms.find(fontFile.str());
  if (found != m_fontPrograms.end())
    return found->second;
  std::string problem;
  std::shared_ptr<SX_PDF::PDFFontProgram> program = SX_PDF::PDFFontProgram::open(fontFile.toStdString(), &problem);
  if (!program)
    addUnusedFontNote(fontFile, problem);
  // Null is kept here as well: a later request for the same unusable file returns from the lookup
  // above.
  return m_fontPrograms[fontFile.str()] = program;
}

void PdfExportParamsHolder::addUnusedFontNote(const HxString& fontFile, const std::string& problem)
{
  addNote(L"The font file \"" + fontFile + L"\" is not used (" + HxString(problem.c_str()) +
          L"): what is written in it is left out");
}

std::shared_ptr<const HxFont> PdfExportParamsHolder::textFont(const HxGiTextStyle& style)
{
  // The prefix keeps the two kinds apart when the same file name is asked for both as a stroke
  // font and as TrueType.
  const std::wstring key = (style.shapeFont ? L"shx|" : L"ttf|") + style.fontFile.str();
  auto found = m_textFonts.find(key);
  if (found != m_textFonts.end())
    return found->second;
  std::shared_ptr<const HxFont> font;
  if (style.shapeFont)
    font = shapeFont(style.fontFile);
  else if (auto program = fontProgram(style.fontFile))
    font = std::make_shared<PdfTrueTypeTextFont>(program);
  return m_textFonts[key] = font;
}

void PdfExportParamsHolder::addNote(const HxString& note)
{
  std::vector<HxString>* pNotes = m_params.m_notes;
  if (pNotes && std::find(pNotes->begin(), pNotes->end(), note) == pNotes->end())
    pNotes->push_back(note);
}

} // namespace SX_PDF_2D_EXPORT
