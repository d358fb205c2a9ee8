/*
 * Plays the part of a drawing database, whose answers the tests set beforehand and whose calls
 * they read back after an export. TestClasses attaches extension objects to the drawing, layout
 * and layer classes; the exporter asks these for layouts, views, contexts and transactions, and
 * they read from or record into the TestDrawing handed in as the database. The state thus lies in
 * the drawing, and one extension object serves all drawings. TestClasses has to exist before the
 * first drawing is created and until the last is gone. The remaining helpers lead from export
 * parameters to the written bytes and to text that can be compared between runs.
 */
#include "PdfExportFixtures.h"
#include "PdfCheckTools.h"
#include "TextPattern.h"

#include "gi/HxGiContext.h"

#include <algorithm>
#include "gs/HxGsInitialize.h"
#include "kit/HxMemoryStream.h"
#include "kit/HxRxObjectImpl.h"

#include <sstream>

namespace PdfExportTest {

HX_CONS_DEFINE_MEMBERS(TestLayout, HxRxObject)
HX_CONS_DEFINE_MEMBERS(TestDrawing, HxRxObject)

TestViewport shadedViewport(double minX, double minY, double maxX, double maxY, uint64_t objectId)
{
  TestViewport viewport;
  viewport.minX = minX, viewport.minY = minY, viewport.maxX = maxX, viewport.maxY = maxY;
  viewport.objectId = objectId;
  // The value is passed unchanged to setMode when the views are set up. Centre, size, clipping and
  // drawables keep their defaults until the test sets them.
  viewport.renderMode = 4;
  return viewport;
}

// The first layout added becomes the current one; later ones leave that alone. The reference is to
// an object held by pointer, so it stays good when further layouts are added.
TestLayout& TestDrawing::addLayout(const wchar_t* name)
{
  m_layouts.push_back(TestLayout::createObject());
  m_layouts.back()->m_name = name;
  if (m_current.isEmpty())
    m_current = name;
  return *m_layouts.back();
}

TestLayer& TestDrawing::addLayer(const wchar_t* name, bool off, bool frozen)
{
  m_layers.push_back(TestLayer::createObject());
  m_layers.back()->m_name = name;
  m_layers.back()->m_off = off;
  m_layers.back()->m_frozen = frozen;
  return *m_layers.back();
}

namespace {
// A context with fixed answers, filled with a copy of the drawing's settings when it is created.
class NoMaterials : public HxGiDefaultContext
{
public:
  bool materialTraits(const HxDbStub*, HxGiMaterialTraitsData&) const override { return false; }
  bool isPlotGeneration() const override { return m_plotGeneration; }
  PStyleType plotStyleType() const override { return m_plotStyleType; }
  void plotStyle(const HxCmEntityColor& color, HxPsPlotStyleData& data) const override
  {
    const auto entry = m_plotColors.find(color.colorIndex());
    // Only a colour given by index and listed in the map is replaced. For any other the data stays
    // as the caller passed it.
    if (color.colorMethod() == HxCmEntityColor::kByACI && entry != m_plotColors.end())
      data.setColor(entry->second);
  }
  // Zero while no drawable is listed, otherwise 1, the one number that drawableFilterFunction
  // responds to.
  uint32_t drawableFilterFunctionId() const override { return m_keptOutOf3d.empty() ? 0 : 1; }
  uint32_t drawableFilterFunction(uint32_t functionId, const HxGiDrawable* pDrawable, uint32_t) const override
  {
    // Drawables are matched by address, so the list must hold the very objects that are drawn.
    const bool kept = std::find(m_keptOutOf3d.begin(), m_keptOutOf3d.end(), pDrawable) != m_keptOutOf3d.end();
    return functionId == 1 && kept ? kKeepOutOf3d : 0;
  }
  HxRxObject* database() const override { return m_pDb; }
  bool m_plotGeneration = false;
  PStyleType m_plotStyleType = kPsNone;
  std::map<std::uint16_t, HxCmEntityColor> m_plotColors;
  std::vector<const HxGiDrawable*> m_keptOutOf3d;
  HxRxObject* m_pDb = nullptr;
};

TestDrawing& drawing(HxRxObject* pDb)
{
  // An unchecked cast: the pointer must be a TestDrawing and not null, which holds as long as the
  // extension is attached to that class alone.
  return *static_cast<TestDrawing*>(pDb);
}

// Answers for the database. Its methods are const and it has no fields; what they change is the
// drawing behind pDb.
class DrawingPE : public HxDbBaseDatabasePE
{
public:
  HxDbBaseHostAppServices* appServices(HxRxObject* pDb) const override { return drawing(pDb).m_pServices; }
  // Settings are copied here, so a change to the drawing reaches only contexts created after it.
  // The last context is also kept in the drawing, where tests can examine it once the export is
  // over.
  HxSmartPtr<HxGiDefaultContext> createGiContext(HxRxObject* pDb) const override
  {
    auto pContext = HxRxObjectImpl<NoMaterials, HxGiDefaultContext>::createObject();
    static_cast<NoMaterials*>(pContext.get())->m_plotGeneration = drawing(pDb).m_plotGeneration;
    static_cast<NoMaterials*>(pContext.get())->m_plotStyleType = drawing(pDb).m_plotStyleType;
    static_cast<NoMaterials*>(pContext.get())->m_plotColors = drawing(pDb).m_plotColors;
    static_cast<NoMaterials*>(pContext.get())->m_keptOutOf3d = drawing(pDb).m_keptOutOf3d;
    static_cast<NoMaterials*>(pContext.get())->m_pDb = pDb;
    drawing(pDb).m_lastContext = pContext;
    return pContext;
  }
  std::unique_ptr<HxDbTextIterator> createTextIterator(HxRxObject* pDb, const wchar_t* text, int length, bool raw,
                                                       const HxGiTextStyle* pStyle) const override
  {
    // The drawing can force raw text but cannot undo a caller's wish for it. The qualified name
    // calls the base class and so avoids endless recursion.
    return HxDbBaseDatabasePE::createTextIterator(pDb, text, length, raw || drawing(pDb).m_rawTexts, pStyle);
  }
  HxGsBaseVectorizeDevicePtr setupActiveLayoutViews(HxRxObject* pDb, HxGsBaseVectorizeDevice* pDevice,
                                                    HxGiDefaultContext*) const override
  {
    const TestDrawing& d = drawing(pDb);
    // The drawing's own drawables share one view that comes before the viewports' views. Without
    // drawables the view is left out, so a drawing with neither adds no view.
    if (!d.m_drawables.empty())
      if (HxGsViewImplPtr pView = pDevice->createView()) {
        // The eye stands one unit above the centre with Y upwards, which gives a plain view from
        // the top.
        pView->setView(d.m_viewCenter + HxGeVector3d::kZAxis, d.m_viewCenter, HxGeVector3d::kYAxis, d.m_viewWidth,
                       d.m_viewHeight);
        pView->setLineweightEnum(d.m_lineweightEnum);
        pView->setPlotTransparency(d.m_plotTransparency);
        for (const HxGiDrawable* pDrawable : d.m_drawables)
          pView->add(pDrawable);
        pDevice->addView(pView);
      }
    for (const TestViewport& viewport : d.m_viewports) {
      HxGsViewImplPtr pView = pDevice->createView();
      pView->setViewport(viewport.minX, viewport.minY, viewport.maxX, viewport.maxY);
      pView->setViewportObjectId(viewport.objectId);
      pView->setViewportClipRegion(viewport.clipCounts, viewport.clipPoints);
      pView->setEnableFrontClip(viewport.frontClipped);
      pView->setFrontClip(viewport.frontClip);
      pView->setEnableBackClip(viewport.backClipped);
      pView->setBackClip(viewport.backClip);
      pView->setMode(viewport.renderMode);
      pView->setView(viewport.center + HxGeVector3d::kZAxis, viewport.center, HxGeVector3d::kYAxis, viewport.width,
                     viewport.height);
      for (const HxGiDrawable* pDrawable : viewport.drawables)
        pView->add(pDrawable);
      pDevice->addView(pView);
    }
    // The device given is its own helper: the views were added straight to it.
    return HxGsBaseVectorizeDevicePtr(pDevice);
  }
  // A layout object counts the pages of its layout before the one it shows.
  struct LayoutObject : public HxRxObject
  {
    int pagesBefore = 0;
  };
  HxRxObjectPtr layoutObject(HxRxObject* pDb, HxGiDefaultContext*, HxRxObject* pPrevious) const override
  {
    if (!drawing(pDb).m_layoutObjects)
      return HxRxObjectPtr();
    auto pObject = HxRxObjectImpl<LayoutObject>::createObject();
    // Casting a null pointer yields null, so the first object of a layout stays at 0. Passing each
    // object back in gives 1, then 2.
    if (const auto* pBefore = dynamic_cast<const LayoutObject*>(pPrevious))
      pObject->pagesBefore = pBefore->pagesBefore + 1;
    return HxRxObjectPtr(pObject.get());
  }
  HxGsBaseVectorizeDevicePtr setupLayoutObjectViews(HxRxObject* pDb, HxGsBaseVectorizeDevice* pDevice,
                                                    HxGiDefaultContext* pContext,
                                                    HxRxObject* pLayoutObject) const override
  {
    // The cast to a reference throws std::bad_cast for an object of another type, so a wrong
    // object cannot be counted as a page.
    drawing(pDb).m_pagesFromLayoutObjects.push_back(dynamic_cast<const LayoutObject&>(*pLayoutObject).pagesBefore);
    drawing(pDb).m_layoutObjectsOnRenderDevices.push_back(false);
    return setupActiveLayoutViews(pDb, pDevice, pContext);
  }
  HxGsDevicePtr setupLayoutObjectViews(HxRxObject* pDb, HxGsDevice* pDevice, HxGiDefaultContext* pContext,
                                       HxRxObject* pLayoutObject) const override
  {
    drawing(pDb).m_pagesFromLayoutObjects.push_back(dynamic_cast<const LayoutObject&>(*pLayoutObject).pagesBefore);
    // The two overloads differ in this flag: true for a render device, false for a vectorizing
    // one. Both lists grow together, so equal indexes mean the same page.
    drawing(pDb).m_layoutObjectsOnRenderDevices.push_back(true);
    return setupActiveLayoutViews(pDb, pDevice, pContext);
  }
  void startTransaction(HxRxObject* pDb) const override
  {
    ++drawing(pDb).m_openTransactions;
    ++drawing(pDb).m_transactionsStarted;
  }
  // Lowers the count and undoes nothing, so changes made during an export remain visible to the
  // tests.
  void abortTransaction(HxRxObject* pDb) const override { --drawing(pDb).m_openTransactions; }
  // The first layout of that name wins; an unknown name gives a null pointer.
  HxRxObjectPtr findLayout(HxRxObject* pDb, const HxString& name) const override
  {
    for (const auto& pLayout : drawing(pDb).m_layouts)
      if (pLayout->m_name == name)
        return pLayout;
    return HxRxObjectPtr();
  }
  HxRxObjectPtr currentLayout(HxRxObject* pDb) const override { return findLayout(pDb, drawing(pDb).m_current); }
  bool setCurrentLayout(HxRxObject* pDb, const HxString& name) const override
  {
    // An unknown name must leave the current layout as it was.
    if (!findLayout(pDb, name))
      return false;
    drawing(pDb).m_current = name;
    return true;
  }
  HxString getFilename(HxRxObject* pDb) const override { return drawing(pDb).m_fileName; }
  void setupLayoutViews(HxRxObject* pDb, HxGsBaseVectorizeDevice*, HxGsDCRect& rect, uint32_t mode,
                        uint16_t) const override
  {
    const int64_t inset = drawing(pDb).m_printableInset;
    // The rectangle is both input and output. With an inset of 600, (0, 0) to (4961, 7016) becomes
    // (600, 600) to (4361, 6416); with 0 it stays the same.
    rect.m_min = {rect.m_min.x + inset, rect.m_min.y + inset};
    rect.m_max = {rect.m_max.x - inset, rect.m_max.y - inset};
    drawing(pDb).m_layoutSetupMode = mode;
    drawing(pDb).m_zoomedToExtents = false;
  }
  void zoomLayoutViewsToExtents(HxRxObject* pDb, HxGsBaseVectorizeDevice*, const HxGsDCRect&, HxGeExtents3d& extents,
                                uint32_t mode, HxRxObject*) const override
  {
    TestDrawing& d = drawing(pDb);
    d.m_layoutSetupMode = mode;
    d.m_zoomedToExtents = true;
    // The drawing's extents are added to what the caller passed, not put in its place.
    extents.addExt(d.m_extents);
    // Names are noted now because the export may thaw these layers later; the list describes the
    // last zoom only.
    d.m_frozenWhileZoomed.clear();
    for (const auto& pLayer : d.m_layers)
      if (pLayer->m_frozen)
        d.m_frozenWhileZoomed.push_back(pLayer->m_name);
  }
  std::vector<HxRxObjectPtr> layers(HxRxObject* pDb) const override
  {
    return std::vector<HxRxObjectPtr>(drawing(pDb).m_layers.begin(), drawing(pDb).m_layers.end());
  }
  HxGsDevicePtr setupActiveLayoutViews(HxRxObject* pDb, HxGsDevice* pDevice, HxGiDefaultContext*) const override
  {
    const TestDrawing& d = drawing(pDb);
    // A test can supply its own helper for render devices; otherwise the device itself is
    // returned.
    return d.m_renderLayoutHelper ? d.m_renderLayoutHelper(pDevice) : HxGsDevicePtr(pDevice);
  }
  void setupLayoutViews(HxRxObject* pDb, HxGsDevice* pHelper, HxGsDCRect& rect, uint32_t mode, uint16_t) const override
  {
    drawing(pDb).m_renderSetups.push_back({pHelper, rect, mode, false, HxGeExtents3d()});
  }
  void zoomLayoutViewsToExtents(HxRxObject* pDb, HxGsDevice* pHelper, const HxGsDCRect& rect, HxGeExtents3d& extents,
                                uint32_t mode) const override
  {
    // Records the call with the extents as they came in and changes neither them nor the
    // rectangle. The fourth value tells zooming from the plain set-up above.
    drawing(pDb).m_renderSetups.push_back({pHelper, rect, mode, true, extents});
  }
};

const TestLayout& layout(const HxRxObject* p)
{
  return *static_cast<const TestLayout*>(p);
}

class LayoutPE : public HxDbBaseLayoutPE
{
public:
  HxString name(const HxRxObject* p) const override { return layout(p).m_name; }
  HxString mediaName(const HxRxObject* p) const override { return layout(p).m_media; }
  void paperSize(const HxRxObject* p, double& w, double& h) const override
  {
    w = layout(p).m_width;
    h = layout(p).m_height;
  }
  void margins(const HxRxObject* p, double& l, double& r, double& t, double& b) const override
  {
    l = layout(p).m_left, r = layout(p).m_right, t = layout(p).m_top, b = layout(p).m_bottom;
  }
  int plotRotation(const HxRxObject* p) const override { return layout(p).m_rotation; }
  bool scaleLineweights(const HxRxObject* p) const override { return layout(p).m_scaleLineweights; }
  bool useStandardScale(const HxRxObject* p) const override { return layout(p).m_useStandardScale; }
  double standardScale(const HxRxObject* p) const override { return layout(p).m_standardScale; }
  // A drawing value of 0 is handed on as it is; the exporter has to cope with a scale that cannot
  // be divided out.
  void customScale(const HxRxObject* p, double& paper, double& drawing) const override
  {
    paper = layout(p).m_paperUnits;
    drawing = layout(p).m_drawingUnits;
  }
  bool paperInMillimetres(const HxRxObject* p) const override { return layout(p).m_millimetres; }
};

// These hold the extension objects from registration until after their removal, as the class
// descriptions are given plain pointers.
HxRxObjectPtr g_pDrawingPE, g_pLayoutPE, g_pLayerPE;
} // namespace

// The order matters: classes are initialised first, since creating the extension objects and
// calling desc() for addX both need them.
TestClasses::TestClasses()
{
  hxgsInitialize();
  HxDbBaseDatabasePE::rxInit();
  HxDbBaseLayoutPE::rxInit();
  HxDbBaseLayerPE::rxInit();
  TestDrawing::rxInit();
  TestLayout::rxInit();
  TestLayer::rxInit();
  g_pDrawingPE = HxRxObjectImpl<DrawingPE, HxDbBaseDatabasePE>::createObject();
  g_pLayoutPE = HxRxObjectImpl<LayoutPE, HxDbBaseLayoutPE>::createObject();
  g_pLayerPE = HxRxObjectImpl<lumistepdf::SceneLayerPE, HxDbBaseLayerPE>::createObject();
  TestDrawing::desc()->addX(HxDbBaseDatabasePE::desc(), g_pDrawingPE.get());
  TestLayout::desc()->addX(HxDbBaseLayoutPE::desc(), g_pLayoutPE.get());
  TestLayer::desc()->addX(HxDbBaseLayerPE::desc(), g_pLayerPE.get());
}

// Undoes the constructor backwards: extensions are detached while the descriptions still exist,
// then released, and only then are the classes taken down, derived ones before the extension
// classes.
TestClasses::~TestClasses()
{
  TestDrawing::desc()->delX(HxDbBaseDatabasePE::desc());
  TestLayout::desc()->delX(HxDbBaseLayoutPE::desc());
  TestLayer::desc()->delX(HxDbBaseLayerPE::desc());
  g_pDrawingPE = g_pLayoutPE = g_pLayerPE = HxRxObjectPtr();
  TestLayer::rxUninit();
  TestLayout::rxUninit();
  TestDrawing::rxUninit();
  HxDbBaseLayerPE::rxUninit();
  HxDbBaseLayoutPE::rxUninit();
  HxDbBaseDatabasePE::rxUninit();
  hxgsUninitialize();
}

HxSmartPtr<TestDrawing> newDrawing()
{
  return TestDrawing::createObject();
}

SX_PDF_2D_EXPORT::PDFExportParams paramsFor(TestDrawing* pDrawing)
{
  SX_PDF_2D_EXPORT::PDFExportParams params;
  // May be null, which gives parameters without a database but with a stream. Each call makes a
  // new stream, so exports do not share output.
  params.m_database = pDrawing;
  params.m_output = HxMemoryStream::createNew();
  return params;
}

void ModuleTest::addSquareSheet()
{
  TestLayout& sheet = m_pDrawing->addLayout(L"Sheet");
  sheet.m_width = sheet.m_height = 200.0;
}

// Needs addSquareSheet first, as the layout is looked up by its name. The flags replace the
// default ones entirely and are not added to them.
std::string ModuleTest::exportSquareSheet(const std::string& name, uint32_t flags, bool useGsCache)
{
  SX_PDF_2D_EXPORT::PDFExportParams params = paramsFor(m_pDrawing.get());
  params.m_flags = flags;
  params.m_useGsCache = useGsCache;
  params.m_layouts.append(HxString(L"Sheet"));
  params.m_pageParams.append(HxGsPageParams(200, 200));
  const uint32_t result = m_pModule->create()->exportPdf(params);
  EXPECT_EQ(result, 0u);
  return result ? std::string() : PdfTest::writeFile(name, outputBytes(params));
}

std::string outputBytes(const SX_PDF_2D_EXPORT::PDFExportParams& params)
{
  HxStreamBuf& stream = *params.m_output;
  std::string bytes(static_cast<size_t>(stream.length()), '\0');
  // After an export the position is at the end of what was written, so reading has to start over.
  // This moves the stream even though params is const.
  stream.rewind();
  if (!bytes.empty())
    stream.getBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

// Makes the objects of two exports comparable: lines with dates, file identifiers or XMP stamps
// are dropped, and GUIDs in braces become the fixed text {GUID}, so the rest of their line still
// counts.
std::string stableObjects(const std::string& path)
{
  std::istringstream lines(PdfTest::objectsText(path));
  std::string kept;
  // A layer companion's group is named by a new GUID each time.
  const PdfTest::TextPattern guid("[{][0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}[}]");
  for (std::string line; std::getline(lines, line);)
    if (line.find("Date") == std::string::npos && line.find("/ID [") == std::string::npos &&
        line.find("xmp:") == std::string::npos && line.find("uuid:") == std::string::npos)
      kept += guid.replacedIn(line, "{GUID}") + "\n";
  return kept;
}

} // namespace PdfExportTest
