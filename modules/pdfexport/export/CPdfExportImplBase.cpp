// Transactions and the page loop of the export drivers.
#include "export/CPdfExportImplBase.h"

#include "dbroot/HxDbBaseDatabasePE.h"
#include "dbroot/HxDbBaseLayoutPE.h"
#include "document/PDFAUX.h"
#include "export/PagesetupToLayout.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "module/PdfExportExtension.h"
#include "module/PdfExportResults.h"
#include "pdftoolkit/PdfException.h"

#include <cmath>
#include <vector>

namespace SX_PDF_2D_EXPORT {
namespace {
constexpr double kPointTolerance = 1e-10;
constexpr uint32_t kPaletteSize = 256;
// The kit's result for a palette of the wrong size.
constexpr HxResult kWrongPaletteSize = HxResult(176);

// Freezes the layers the holder thawed for as long as it lives, when asked to.
class LayersFrozenInScope
{
public:
  LayersFrozenInScope(PdfExportParamsHolder& holder, bool freeze) : m_holder(freeze ? &holder : nullptr)
  {
    if (m_holder)
      m_holder->frozenLayers(true);
  }
  ~LayersFrozenInScope()
  {
    if (m_holder)
      m_holder->frozenLayers(false);
  }
  LayersFrozenInScope(const LayersFrozenInScope&) = delete;
  LayersFrozenInScope& operator=(const LayersFrozenInScope&) = delete;

private:
  PdfExportParamsHolder* m_holder;
};

// Paper length per drawing length of a drawing fitted to the page: the axis along which
// the extents fill the page more decides. 0 when the extents have no length.
double fittedScale(const HxGeExtents3d& extents, const HxGsPageParams& page, uint16_t geomDPI)
{
  const double toMillimetres = 25.4 / geomDPI;
  double width = page.getPaperWidth(), height = page.getPaperHeight();
  if (toMillimetres > 1e-8) {
    width *= toMillimetres;
    height *= toMillimetres;
  }
  const double extentX = std::fabs(extents.maxPoint().x - extents.minPoint().x);
  const double extentY = std::fabs(extents.maxPoint().y - extents.minPoint().y);
  const double paperX = std::round(width), paperY = std::round(height);
  const bool alongX = extentX / paperX > extentY / paperY;
  const double extent = alongX ? extentX : extentY;
  if (!(extent > 0.0))
    return 0.0;
  return (alongX ? paperX : paperY) / extent;
}
// The printable area the database reports for the layout's paper becomes the page's
// margins and area; one that is empty or leaves the paper is not taken.
void adoptPrintableArea(const HxGsDCRect& printable, const HxGsDCRect& paperBox, HxGsPageParams& page, HxGsDCRect& area)
{
  if (printable.m_min.x < paperBox.m_min.x || printable.m_min.y < paperBox.m_min.y ||
      printable.m_max.x > paperBox.m_max.x || printable.m_max.y > paperBox.m_max.y ||
      printable.m_max.x <= printable.m_min.x || printable.m_max.y <= printable.m_min.y)
    return;
  const double width = page.getPaperWidth(), height = page.getPaperHeight();
  page.set(width, height, double(printable.m_min.x), width - double(printable.m_max.x),
           height - double(printable.m_max.y), double(printable.m_min.y));
  area = printable;
}
} // namespace

CPdfExportImplBase::~CPdfExportImplBase()
{
  m_layoutHelper = nullptr;
  abortTransactions();
}

void CPdfExportImplBase::DatabasesHolder::startDbTransaction(HxRxObject* pDb, bool saveGsModel)
{
  if (m_databases.count(pDb))
    return;
  HxDbBaseDatabasePEPtr(pDb)->startTransaction(pDb);
  SavedGsModelData saved;
  if (saveGsModel && pDb)
    saved.save(nullptr);
  m_databases.emplace(pDb, saved);
}

void CPdfExportImplBase::DatabasesHolder::abortTransactions()
{
  while (!m_databases.empty()) {
    HxRxObject* pDb = m_databases.begin()->first;
    HxDbBaseDatabasePEPtr(pDb)->abortTransaction(pDb);
    m_databases.begin()->second.restore(nullptr);
    m_databases.erase(m_databases.begin());
  }
}

uint32_t CPdfExportImplBase::startTransactions(const PDFExportParams& params)
{
  if (!params.m_databases.isEmpty()) {
    for (const HxRxObjectPtr& pDb : params.m_databases) {
      if (!pDb)
        return kDatabaseNull;
      m_databasesHolder.startDbTransaction(pDb.get(), false);
    }
    return kPdfOk;
  }
  if (!params.m_database)
    return kDatabaseNull;
  m_databasesHolder.startDbTransaction(params.m_database, false);
  return kPdfOk;
}

void CPdfExportImplBase::abortTransactions()
{
  m_databasesHolder.abortTransactions();
}

uint32_t CPdfExportImplBase::base_run(PdfExportParamsHolder& holder, bool intoForm)
{
  if (!intoForm && !holder.document().Root().getKey("/Pages").isDictionary())
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  // Links between the exported layouts find their pages through one map for the whole run.
  m_layoutPages = holder.params().hasFlag(kHyperlinks) ? std::make_shared<DbLayout2Page>(holder.params()) : nullptr;
  m_pLayoutObject = nullptr;
  m_usedIndexedColors = false;
  // Without the caller's palette, the first database's device palette for the background
  // serves every page, and only for this run.
  PDFExportParams& params = holder.params();
  std::vector<uint32_t> devicePalette;
  struct PaletteScope
  {
    PDFExportParams& params;
    bool own;
    ~PaletteScope()
    {
      if (own)
        params.m_palette = nullptr;
    }
  } paletteScope{params, params.m_palette == nullptr};
  if (paletteScope.own) {
    HxRxObject* pDb = params.m_databases.isEmpty() ? params.m_database : params.m_databases.at(0).get();
    devicePalette = HxDbBaseDatabasePEPtr(pDb)->devicePalette(pDb, params.m_background | 0xFF000000);
    if (devicePalette.size() != kPaletteSize)
      throw HxError(kWrongPaletteSize);
    params.m_palette = devicePalette.data();
  }
  for (unsigned i = 0; i < params.m_layouts.length(); ++i)
    if (uint32_t result = exportPage(holder, i, intoForm))
      return result;
  // Pages that selected palette colours name the drawing palette of the shared resources.
  auto catalog = SX_PDF::PDFCatalogDictionary::ofDocument(holder.document());
  auto pages = catalog ? catalog->getPages() : nullptr;
  if (m_usedIndexedColors && pages)
    PDFAUX::createIndexedDWGPalette(*pages->getResources(), params.m_palette, kPaletteSize, holder.document());
  return kPdfOk;
}

uint32_t CPdfExportImplBase::exportPage(PdfExportParamsHolder& holder, unsigned index, bool intoForm)
{
  PDFExportParams& params = holder.params();
  if (!params.m_databases.isEmpty())
    params.m_database = params.m_databases.at(index).get();
  HxRxObject* pDb = params.m_database;
  HxDbBaseDatabasePEPtr pDbPE(pDb);
  PagesetupToLayout pageSetup(pDb, index);
  HxSmartPtr<HxPdfExportPE> pExtension = pdfExportExtension();
  HxSmartPtr<HxGiDefaultContext> pContext = pExtension ? pExtension->createGiContext(pDb) : nullptr;
  if (!pContext)
    pContext = pDbPE->createGiContext(pDb);
  pDbPE->setCurrentLayout(pDb, params.m_layouts.at(index));
  if (pExtension)
    pExtension->evaluateFields(pDb);
  else
    pDbPE->evaluateFields(pDb, 4);

  SX_PDF::PDFSmartPtr<SX_PDF::PDFPageDictionary> page;
  if (!intoForm) {
    auto catalog = SX_PDF::PDFCatalogDictionary::ofDocument(holder.document());
    auto tree = catalog ? catalog->getPages() : nullptr;
    page = tree ? tree->getKid(static_cast<int>(index)) : nullptr;
    if (!page)
      throw HxError_InvalidIndex();
    holder.m_currentPage = page->object();
    SX_PDF::PDFObject contents = page->Find("Contents");
    if (!contents.isArray())
      throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
    if (contents.getArrayNItems() == 0)
      throw HxError_InvalidIndex();
    holder.m_currentContent = holder.document().contentOf(contents.getArrayItem(contents.getArrayNItems() - 1)).get();
  }

  auto pDevice = HxRxObjectImpl<PDF2dExportDevice>::createObject();
  pDevice->setParams(&holder);
  pDevice->setLayoutPages(m_layoutPages);
  // The context draws for this export, over the pages' background.
  pContext->setExportOutput(true);
  pContext->setPaletteBackground(params.m_background);
  if (canUseGsCache(params))
    pContext->enableGsCache(true);
  pDevice->setUserGiContext(pContext.get());
  // A page that shows the layout of the page before goes on from that page's layout object;
  // any other page shows the active layout, whose object the next page may go on from.
  HxRxObjectPtr pLayoutObject;
  if (index > 0 && params.m_layouts.at(index) == params.m_layouts.at(index - 1))
    pLayoutObject = pDbPE->layoutObject(pDb, pContext.get(), m_pLayoutObject.get());
  if (pLayoutObject)
    m_layoutHelper = pDbPE->setupLayoutObjectViews(pDb, pDevice.get(), pContext.get(), pLayoutObject.get());
  else {
    m_layoutHelper = pDbPE->setupActiveLayoutViews(pDb, pDevice.get(), pContext.get());
    pLayoutObject = pDbPE->layoutObject(pDb, pContext.get(), nullptr);
  }
  m_pLayoutObject = pLayoutObject;
  if (pExtension)
    pExtension->layoutHelperReady(m_layoutHelper.get());
  pDevice->setRenderDevice(params.m_prcMode == 0);
  pDevice->enableBlockCachSupport(canUseGsCache(params));
  if (canUseGsCache(params))
    pDevice->setMultithreadedVectorization(params.m_deviceCacheOption);
  if (pContext->useGsCache())
    pageSetup.saveGsModel();
  applyLineweightToDcScale(params, *pDevice);

  HxGsPageParams& paper = params.m_pageParams.at(index);
  const double widthPoints = paper.getPaperWidth(), heightPoints = paper.getPaperHeight();
  try {
    setupPdfLayout(holder, paper, *pDevice, pLayoutObject.get());
    if (pExtension && m_layoutHelper) {
      HxArray<const HxGiDrawable*> drawables;
      pExtension->collectLayoutDrawables(m_layoutHelper.get(), drawables);
      pExtension->addDrawables(drawables, m_layoutHelper.get(), nullptr);
    }
  } catch (const HxError&) {
    m_layoutHelper = nullptr;
    return kLayoutViewportInvalid;
  }
  if (m_layoutHelper)
    m_layoutHelper->update();
  m_usedIndexedColors = m_usedIndexedColors || pDevice->geometry().usedIndexedColors();
  if (!intoForm)
    pDevice->geometry().dc_mx();

  if (!intoForm) {
    HxGsDCRect pageRect;
    pageRect.m_max = {static_cast<int64_t>(widthPoints), static_cast<int64_t>(heightPoints)};
    for (uint16_t j = 0; j < params.m_watermarks.length(); ++j)
      PDFAUX::CreateWatermark(j, pageRect, holder.document(), page, params);
  }
  pDevice->geometry().setLineweightScale(0.0);
  m_layoutHelper = nullptr;
  return kPdfOk;
}

void CPdfExportImplBase::setupPdfLayout(PdfExportParamsHolder& holder, HxGsPageParams& page, PDF2dExportDevice& device,
                                        HxRxObject* pLayoutObject)
{
  const PDFExportParams& params = holder.params();
  const double scale = params.m_geomDPI / 72.0;
  if (scale > 1e-8)
    page.scale(scale);
  const double width = std::round(page.getPaperWidth()), height = std::round(page.getPaperHeight());
  const double left = std::trunc(page.getLeftMargin()), right = std::trunc(page.getRightMargin());
  const double top = std::trunc(page.getTopMargin()), bottom = std::trunc(page.getBottomMargin());
  if (width >= 0 && left >= 0 && right >= 0 && top >= 0 && bottom >= 0 && left + right < width - kPointTolerance &&
      top + bottom < height - kPointTolerance)
    page.set(width, height, left, right, top, bottom);

  HxGsDCRect paperBox;
  paperBox.m_max = {static_cast<int64_t>(page.getPaperWidth()), static_cast<int64_t>(page.getPaperHeight())};
  device.geometry().setPaperBox(paperBox);

  // The printable area: inside the margins, in whole device units.
  HxGsDCRect area;
  area.m_min = {static_cast<int64_t>(page.getLeftMargin()), static_cast<int64_t>(page.getBottomMargin())};
  area.m_max = {static_cast<int64_t>(page.getPaperWidth() - page.getRightMargin()),
                static_cast<int64_t>(page.getPaperHeight() - page.getTopMargin())};
  if (area.m_max.x <= area.m_min.x || area.m_max.y <= area.m_min.y)
    throw HxError(kInvalidInput);
  // Zoomed to its extents, the drawing is fitted into the printable area; otherwise the
  // layout's views lie on the paper as the layout places them.
  HxGeExtents3d extents;
  if (m_layoutHelper) {
    HxRxObject* pDb = params.m_database;
    const uint32_t mode = layoutSetupMode(params) | kOwnLayoutHelper;
    if (params.hasFlag(kZoomToExtents)) {
      m_layoutHelper->onSize(area);
      // Layers shown only for the export stay out of the drawing's extents.
      LayersFrozenInScope frozen(holder, params.hasFlag(kOffLayers));
      HxDbBaseDatabasePEPtr(pDb)->zoomLayoutViewsToExtents(pDb, m_layoutHelper.get(), area, extents, mode,
                                                           pLayoutObject);
    } else {
      m_layoutHelper->onSize(paperBox);
      HxGsDCRect printable = paperBox;
      HxDbBaseDatabasePEPtr(pDb)->setupLayoutViews(pDb, m_layoutHelper.get(), printable, mode, params.m_geomDPI);
      adoptPrintableArea(printable, paperBox, page, area);
    }
  }
  device.setClipOutline({{area.m_min.x, area.m_max.y},
                         {area.m_min.x, area.m_min.y},
                         {area.m_max.x, area.m_min.y},
                         {area.m_max.x, area.m_max.y}});
  if (params.hasFlag(kMeasuringViewports)) {
    if (params.hasFlag(kZoomToExtents))
      setMeasuringViewport(holder, area, &extents, &page);
    else
      setMeasuringViewport(holder, area, nullptr, nullptr);
  }
  setupPdfRenderDevices(params, device.userGiContext(), device, pLayoutObject, area, extents);
}

void CPdfExportImplBase::setupPdfRenderDevices(const PDFExportParams& params, HxGiDefaultContext* pContext,
                                               PDF2dExportDevice& device, HxRxObject* pLayoutObject,
                                               const HxGsDCRect& rect, const HxGeExtents3d& extents)
{
  if (device.numRenderDevices() == 0)
    return;
  HxDbBaseDatabasePEPtr pDbPE(params.m_database);
  const uint32_t mode = layoutSetupMode(params);
  const bool zoomToExtents = params.hasFlag(kZoomToExtents);
  for (int i = 0; i < device.numRenderDevices(); ++i) {
    HxGsDevicePtr pHelper = setupPdfRenderDevice(params, *pDbPE, pContext, device.renderDeviceAt(i), zoomToExtents,
                                                 mode, pLayoutObject, rect, extents);
    device.setRenderLayoutHelperAt(i, pHelper.get());
  }
}

HxGsDevicePtr CPdfExportImplBase::setupPdfRenderDevice(const PDFExportParams& params, const HxDbBaseDatabasePE& dbPE,
                                                       HxGiDefaultContext* pContext, HxGsDevice* pRenderDevice,
                                                       bool zoomToExtents, uint32_t mode, HxRxObject* pLayoutObject,
                                                       const HxGsDCRect& rect, const HxGeExtents3d& extents)
{
  // The pages' background has red in the low byte; the device takes 0xRRGGBB.
  const uint32_t background = params.m_background;
  pRenderDevice->setBackgroundColor(((background & 0xFF) << 16) | (background & 0xFF00) | ((background >> 16) & 0xFF));
  pRenderDevice->setLogicalPalette(params.m_palette, params.m_palette ? int(kPaletteSize) : 0);
  HxRxObject* pDb = params.m_database;
  HxGsDevicePtr pHelper = pLayoutObject ? dbPE.setupLayoutObjectViews(pDb, pRenderDevice, pContext, pLayoutObject)
                                        : dbPE.setupActiveLayoutViews(pDb, pRenderDevice, pContext);
  if (!pHelper)
    return pHelper;
  for (int view = 0; view < pHelper->numViews(); ++view)
    pHelper->setLineweightToDcScale(view, lineweightToDcScale(params));
  // A layout object keeps the views as it set them up.
  if (pLayoutObject)
    return pHelper;
  if (zoomToExtents) {
    HxGeExtents3d drawingExtents = extents;
    dbPE.zoomLayoutViewsToExtents(pDb, pHelper.get(), rect, drawingExtents, mode | kExtentsHandedOver);
  } else {
    HxGsDCRect area = rect;
    dbPE.setupLayoutViews(pDb, pHelper.get(), area, mode, params.m_geomDPI);
  }
  return pHelper;
}

double CPdfExportImplBase::lineweightToDcScale(const PDFExportParams& params)
{
  // Lineweights come in hundredths of a millimetre.
  return params.m_geomDPI / 25.4 * 0.01;
}

uint32_t CPdfExportImplBase::layoutSetupMode(const PDFExportParams& params)
{
  uint32_t mode = 0;
  if (!(params.m_layoutSetupBits & 1))
    mode |= 1;
  if (params.m_layoutSetupOption)
    mode |= 2;
  return mode;
}

void CPdfExportImplBase::applyLineweightToDcScale(const PDFExportParams& params, PDF2dExportDevice& device)
{
  HxRxObjectPtr pLayout = HxDbBaseDatabasePEPtr(params.m_database)->currentLayout(params.m_database);
  if (!pLayout || !HxDbBaseLayoutPEPtr(pLayout.get())->scaleLineweights(pLayout.get()))
    return;
  const double scale = lineweightToDcScale(params);
  device.geometry().setLineweightScale(scale);
  if (m_layoutHelper && m_layoutHelper->numViews() > 0)
    m_layoutHelper->viewAt(0)->setLineweightToDcScale(scale);
}

void CPdfExportImplBase::setMeasuringViewport(PdfExportParamsHolder& holder, const HxGsDCRect& deviceRect,
                                              const HxGeExtents3d* pExtents, const HxGsPageParams* pPage)
{
  const PDFExportParams& params = holder.params();
  HxRxObjectPtr pLayout = HxDbBaseDatabasePEPtr(params.m_database)->currentLayout(params.m_database);
  if (!pLayout || !holder.m_currentPage.isDictionary())
    return;
  HxDbBaseLayoutPEPtr pLayoutPE(pLayout.get());
  double scale = 0.0;
  // A drawing without extents was not fitted: the layout's own scale holds.
  if (pExtents && pPage && pExtents->isValidExtents() && params.hasFlag(kZoomToExtents))
    scale = fittedScale(*pExtents, *pPage, params.m_geomDPI);
  else if (pLayoutPE->useStandardScale(pLayout.get()))
    scale = pLayoutPE->standardScale(pLayout.get());
  else {
    double paperUnits = 0.0, drawingUnits = 0.0;
    pLayoutPE->customScale(pLayout.get(), paperUnits, drawingUnits);
    if (drawingUnits != 0.0)
      scale = paperUnits / drawingUnits;
  }
  if (scale == 0.0)
    return;
  // Paper units per point, divided by paper length per drawing length: drawing units per point.
  const double paperPerPoint = pLayoutPE->paperInMillimetres(pLayout.get()) ? 25.4 / 72.0 : 1.0 / 72.0;
  const double toPoints = 72.0 / params.m_geomDPI;
  HxGsDCRect points;
  points.m_min = {static_cast<int64_t>(deviceRect.m_min.x * toPoints),
                  static_cast<int64_t>(deviceRect.m_min.y * toPoints)};
  points.m_max = {static_cast<int64_t>(deviceRect.m_max.x * toPoints),
                  static_cast<int64_t>(deviceRect.m_max.y * toPoints)};
  PDFAUX::createMeasuringViewPort(points, holder.document(),
                                  SX_PDF::typedView<SX_PDF::PDFPageDictionary>(holder.document(), holder.m_currentPage),
                                  paperPerPoint / scale);
}

} // namespace SX_PDF_2D_EXPORT
