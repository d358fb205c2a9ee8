// Embedded 3D content: drawables the caller's context picks go to the 3D service, one
// context per viewport index, and come back as 3D annotations framed by their extents.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "export/PDF2dExportGeometry.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PdfExportServiceInterface.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxRxVariantValue.h"
#include "module/HxPrcContextForPdfExport.h"
#include "module/PdfExportGiDrawablePE.h"
#include "module/HxPrcContextForPdfExportWrapper.h"

#include <cmath>
#include "module/HxPdfExportModule.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
// A service context that counts what reaches it, without a lock of its own.
class CountingContext : public HxRxObject
{
public:
  // A plain int, so increments made by two threads at once could be lost. Code that calls the
  // service from several threads has to serialise the calls for the totals to come out right.
  int drawables = 0;
};

class FakeService : public PdfExportServiceInterface
{
public:
  // Lets a test tell one context per viewport index from one per drawable.
  int contextsMade = 0;

  HxRxObjectPtr createViewportContext(HxRxObject*) override
  {
    ++contextsMade;
    return HxRxObjectImpl<CountingContext>::createObject();
  }
  // The cast holds because the contexts handed back here are those made by createViewportContext.
  uint32_t exportDrawable(HxRxObject* pContext, const HxGiDrawable*, const PDF2PRCExportParams&) override
  {
    ++static_cast<CountingContext*>(pContext)->drawables;
    return 0;
  }
  uint32_t writeViewportStream(const HxSmartPtr<HxStreamBuf>& pStream, HxRxObject* pContext,
                               const PDF2PRCExportParams&) override
  {
    // The count is written into the stream, so a test can read from the PDF how many drawables a
    // viewport received: two give "PRC-DATA:2".
    const std::string bytes = "PRC-DATA:" + std::to_string(static_cast<CountingContext*>(pContext)->drawables);
    pStream->putBytes(bytes.data(), uint32_t(bytes.size()));
    return 0;
  }
};

class PickEverything : public HxPrcContextForPdfExport
{
public:
  bool shouldExportAsPRC(const HxGiDrawable*, const HxGiPathNode*, const HxGsClientViewInfo&,
                         uint32_t& viewportIndex) const override
  {
    // The same index for all drawables, so they gather in one context and end in one annotation.
    viewportIndex = 7;
    return true;
  }
};

// Despite its name it draws an open line of three points. Its pure red is what tests search for:
// drawn on the page, it leaves the stroke colour operator "1 0 0 RG" there.
class Cube : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(255, 0, 0));
    // Spans x 50 to 150, y 50 to 150 and z 0 to 40. The test of the default measure relies on
    // these numbers.
    const HxGePoint3d edge[] = {{50, 50, 0}, {150, 50, 0}, {150, 150, 40}};
    pWd->geometry().polyline(3, edge);
  }
};

// Registers the service class with a counting service attached for the length of one test, and
// offers helpers to build a drawing with 3D content and export it. A test sets m_prcContext
// itself, because prcParams leaves the choice of context open.
class PdfExportPrc : public ::testing::Test
{
protected:
  // Comes first among the members, so it is set up before the service and the drawing and outlives
  // both.
  TestClasses m_classes;
  HxSmartPtr<FakeService> m_pService = HxRxObjectImpl<FakeService>::createObject();

  PdfExportPrc()
  {
    // The class has to be registered before anything can be attached to its descriptor.
    PdfExportServiceInterface::rxInit();
    PdfExportServiceInterface::desc()->addX(PdfExportServiceInterface::desc(), m_pService.get());
  }
  ~PdfExportPrc() override
  {
    // Undoes the constructor in reverse. The service is removed by class and not by pointer, so
    // this also works after replaceService has put in another one.
    PdfExportServiceInterface::desc()->delX(PdfExportServiceInterface::desc());
    PdfExportServiceInterface::rxUninit();
  }

  // Puts this service where the counting one was.
  static void replaceService(PdfExportServiceInterface* pService)
  {
    // The old service is removed first, so that a single one answers for the class during the
    // export.
    PdfExportServiceInterface::desc()->delX(PdfExportServiceInterface::desc());
    PdfExportServiceInterface::desc()->addX(PdfExportServiceInterface::desc(), pService);
  }

  // An A4 layout "Model" showing the drawables, exported with 3D content on.
  PDFExportParams prcParams(std::vector<const HxGiDrawable*> drawables)
  {
    // Adds a layout on each call, so a test that calls this twice needs a fresh m_pDrawing in
    // between.
    m_pDrawing->addLayout(L"Model");
    // Raw pointers: the caller's drawables must live until the export has run.
    m_pDrawing->m_drawables = std::move(drawables);
    // The middle of the 210 x 297 page, so model coordinates such as the cube's 50 to 150 fall on
    // the sheet.
    m_pDrawing->m_viewCenter = {105, 148.5, 0};
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_layouts.append(HxString(L"Model"));
    params.m_pageParams.append(HxGsPageParams(210, 297));
    params.m_prcMode = 1;
    return params;
  }

  // What the export answers, with the module loaded for this export only.
  static uint32_t exportThroughTheModule(PDFExportParams& params)
  {
    auto* pModule = HxRxMacModule<HxPdfExportModule>::createModule(nullptr, L"SX_PdfExport");
    pModule->initApp();
    // The exporter is a temporary that dies at the end of this statement, before the module is
    // shut down and deleted. The output stays reachable through params, so tests read it after
    // this function has returned.
    const uint32_t result = pModule->create()->exportPdf(params);
    pModule->uninitApp();
    pModule->deleteModule();
    return result;
  }

  HxSmartPtr<TestDrawing> m_pDrawing = newDrawing();
};
} // namespace

// Eight threads each hand over 300 drawables, spread over viewports 0, 1 and 2 by i % 3. The
// results must look as if a single thread had done it: three contexts, 2400 drawables and extents
// that cover all the boxes.
TEST_F(PdfExportPrc, ViewportsGatheredFromManyThreadsLoseNothing)
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder(document);
  PDF2dExportGeometry geometry;
  geometry.setParams(&holder);
  constexpr int kThreads = 8, kEach = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        PDF2PRCExportParams prc;
        prc.m_viewportIndex = uint32_t(i % 3);
        // Gives each call its own unit box along x, from 0 for the first thread's first call to
        // 2399 for the last thread's last.
        const double x = t * kEach + i;
        ASSERT_EQ(geometry.dc_prc(nullptr, prc, HxGeExtents3d({x, 0, 0}, {x + 1, 1, 1})), 0u);
      }
    });
  // Nothing is read from the geometry until all threads have finished.
  for (std::thread& thread : threads)
    thread.join();
  const auto viewports = geometry.prcViewports();
  ASSERT_EQ(viewports.size(), 3u);
  // Several threads may ask for the same new index at once, yet a second context for it must not
  // be made.
  EXPECT_EQ(m_pService->contextsMade, 3);
  int drawables = 0;
  for (const auto& entry : viewports)
    drawables += static_cast<CountingContext*>(entry.second.context.get())->drawables;
  // The contexts count without a lock, so two overlapping service calls on one context could bring
  // the sum below 2400.
  EXPECT_EQ(drawables, kThreads * kEach);
  // Viewport 0 receives the call with t = 0 and i = 0, whose box starts at x 0.
  EXPECT_DOUBLE_EQ(viewports.at(0).view.m_extents.minPoint().x, 0.0);
  // The last call has t = 7 and i = 299. As 299 % 3 is 2 it lands in viewport 2, and its box runs
  // from 2399 to 2400.
  EXPECT_DOUBLE_EQ(viewports.at(2).view.m_extents.maxPoint().x, kThreads * kEach);
}

TEST_F(PdfExportPrc, PickedDrawablesBecomeOneAnnotationAndLeaveThePage)
{
  Cube cube;
  // The same cube is listed twice. It must be counted twice, which is why the stream below reads
  // "PRC-DATA:2".
  PDFExportParams params = prcParams({&cube, &cube});
  params.m_prcContext = HxRxObjectImpl<PickEverything>::createObject();
  ASSERT_EQ(exportThroughTheModule(params), 0u);
  const std::string path = PdfTest::writeFile("prc.pdf", outputBytes(params));

  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
  const std::string objects = PdfTest::objectsText(path);
  EXPECT_NE(objects.find("/Subtype /3D"), std::string::npos);
  EXPECT_NE(objects.find("PRC-DATA:2"), std::string::npos);
  EXPECT_EQ(objects.find("1 0 0 RG"), std::string::npos) << "a picked drawable was also drawn on the page";
  // Printable and read-only, shown on opening over a transparent background, with an
  // orthographic default view.
  for (const char* key : {"/F 68", "/Contents ()", "/XN (Default View)", "/Subtype /O", "/OB /Max", "/D /XD", "/A /PO",
                          "/Transparent true"})
    EXPECT_NE(objects.find(key), std::string::npos) << key;
}

TEST_F(PdfExportPrc, ADrawableTheContextsFilterKeepsOutOf3dIsDrawnOnThePage)
{
  Cube picked, kept;
  PDFExportParams params = prcParams({&picked, &kept});
  // The context says yes to both cubes, so what holds this one back is the drawing's filter.
  m_pDrawing->m_keptOutOf3d = {&kept};
  params.m_prcContext = HxRxObjectImpl<PickEverything>::createObject();
  ASSERT_EQ(exportThroughTheModule(params), 0u);
  const std::string path = PdfTest::writeFile("prc-filtered.pdf", outputBytes(params));

  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
  const std::string objects = PdfTest::objectsText(path);
  EXPECT_NE(objects.find("PRC-DATA:1"), std::string::npos) << "only the picked cube goes to 3D";
  EXPECT_NE(objects.find("1 0 0 RG"), std::string::npos) << "the kept cube is drawn on the page";
}

namespace {
// Sends the first cube to viewport 3 and every other drawable to viewport 7.
class PickByDrawable : public HxPrcContextForPdfExport
{
public:
  // While this is null no real drawable matches it, and all of them go to viewport 7.
  const HxGiDrawable* m_pFirst = nullptr;
  bool shouldExportAsPRC(const HxGiDrawable* pDrawable, const HxGiPathNode*, const HxGsClientViewInfo&,
                         uint32_t& viewportIndex) const override
  {
    viewportIndex = pDrawable == m_pFirst ? 3 : 7;
    return true;
  }
};

// Writes nothing for viewport 3.
class SilentFirstViewport : public FakeService
{
public:
  uint32_t writeViewportStream(const HxSmartPtr<HxStreamBuf>& pStream, HxRxObject* pContext,
                               const PDF2PRCExportParams& params) override
  {
    // Reports success for viewport 3 with the stream left empty, which is a different case from a
    // failing service. Other viewports get the counting stream of the base.
    return params.m_viewportIndex == 3 ? 0 : FakeService::writeViewportStream(pStream, pContext, params);
  }
};
} // namespace

// Viewport 3 yields an empty stream and viewport 7 a filled one. The export must pass over the
// first without stopping, so the "PRC-DATA:1" found in the file can come from viewport 7 alone.
TEST_F(PdfExportPrc, AViewportWithoutContentLeavesTheOthersAndTheRenderModeIsWritten)
{
  auto pSilent = HxRxObjectImpl<SilentFirstViewport>::createObject();
  replaceService(pSilent.get());
  Cube first, second;
  PDFExportParams params = prcParams({&first, &second});
  // Mode 8 is the one the checks below expect to be written as a Wireframe render mode.
  params.m_prcRenderMode = 8;
  auto pContext = HxRxObjectImpl<PickByDrawable>::createObject();
  pContext->m_pFirst = &first;
  params.m_prcContext = pContext;
  ASSERT_EQ(exportThroughTheModule(params), 0u);
  const std::string path = PdfTest::writeFile("prc-viewports.pdf", outputBytes(params));

  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
  const std::string objects = PdfTest::objectsText(path);
  EXPECT_NE(objects.find("PRC-DATA:1"), std::string::npos) << "viewport 7 after the empty viewport 3";
  EXPECT_NE(objects.find("/Type /3DRenderMode"), std::string::npos);
  EXPECT_NE(objects.find("/Subtype /Wireframe"), std::string::npos);
}

namespace {
// Sends to 3D what the viewport of object 22 shows, under that number.
class PickByViewport : public HxPrcContextForPdfExport
{
public:
  bool shouldExportAsPRC(const HxGiDrawable*, const HxGiPathNode*, const HxGsClientViewInfo& viewInfo,
                         uint32_t& viewportIndex) const override
  {
    // The index is filled in even when the answer is no, so a caller has to go by the returned
    // value.
    viewportIndex = uint32_t(viewInfo.viewportObjectId);
    return viewInfo.viewportObjectId == 22;
  }
};

// Picks everything but finds nothing to measure.
class PickWithoutExtents : public PickEverything
{
public:
  // Leaves the box exactly as it was passed in, so code that relies on this measure gets no
  // extents from it.
  void getExtents(const HxGiDrawable*, uint64_t, HxGiDefaultContext*, const HxGeMatrix3d&, const HxGeMatrix3d&,
                  HxGeExtents3d&) const override
  {}
};
} // namespace

TEST_F(PdfExportPrc, TheContextChoosesByTheViewportItIsShownIn)
{
  Cube left, right;
  // No drawables of the layout's own: each cube is reached through its viewport below.
  PDFExportParams params = prcParams({});
  TestViewport viewport;
  viewport.center = {100, 100, 0};
  viewport.width = viewport.height = 200;
  // The first viewport takes the left half of the sheet and its copy the right half, with the same
  // centre and size.
  viewport.maxX = 0.5;
  viewport.objectId = 11;
  viewport.drawables = {&left};
  // A copy, so the object number and the drawables must be replaced below, or both viewports would
  // show the left cube under number 11.
  TestViewport other = viewport;
  other.minX = 0.5, other.maxX = 1.0;
  other.objectId = 22;
  other.drawables = {&right};
  m_pDrawing->m_viewports = {viewport, other};
  params.m_prcContext = HxRxObjectImpl<PickByViewport>::createObject();
  ASSERT_EQ(exportThroughTheModule(params), 0u);
  const std::string objects = PdfTest::objectsText(PdfTest::writeFile("prc-by-viewport.pdf", outputBytes(params)));
  EXPECT_NE(objects.find("PRC-DATA:1"), std::string::npos) << "the cube of viewport 22";
  EXPECT_NE(objects.find("1 0 0 RG"), std::string::npos) << "the cube of viewport 11 stays on the page";
}

TEST_F(PdfExportPrc, AWrapperAsksItsContextWhatGoesTo3dButMeasuresItself)
{
  Cube cube;
  PDFExportParams params = prcParams({&cube});
  auto pWrapper = HxRxObjectImpl<HxPrcContextForPdfExportWrapper>::createObject();
  // The wrapped context picks the cube but measures nothing. If the wrapper passed the measuring
  // on as well, the annotation would have no extents to frame it.
  pWrapper->setWrapped(HxRxObjectImpl<PickWithoutExtents>::createObject());
  params.m_prcContext = pWrapper;
  ASSERT_EQ(exportThroughTheModule(params), 0u);
  const std::string objects = PdfTest::objectsText(PdfTest::writeFile("prc-wrapped.pdf", outputBytes(params)));
  EXPECT_NE(objects.find("PRC-DATA:1"), std::string::npos);
  EXPECT_EQ(objects.find("1 0 0 RG"), std::string::npos);
}

namespace {
// Keeps what the service is told with each drawable and each viewport stream.
class ListeningService : public FakeService
{
public:
  // Keeps values, and for the traits and the vectorizer just whether a pointer was there, so
  // nothing recorded here points at objects that may be gone after the call.
  struct Heard
  {
    // Starts at -1, so an entry that never arrived cannot be taken for a count of zero.
    int32_t numColors = -1;
    int64_t palette = 0;
    std::vector<double> deviations;
    bool traits = false;
    bool vectorizer = false;
    bool userDataEntry = false;
    HxRxObjectPtr userData;
  };
  std::vector<Heard> drawables, streams;

  uint32_t exportDrawable(HxRxObject* pContext, const HxGiDrawable* pDrawable,
                          const PDF2PRCExportParams& params) override
  {
    // Notes the parameters first and then lets the base count the drawable, so the stream text
    // stays the same as with the plain service.
    drawables.push_back(heard(params));
    return FakeService::exportDrawable(pContext, pDrawable, params);
  }
  uint32_t writeViewportStream(const HxSmartPtr<HxStreamBuf>& pStream, HxRxObject* pContext,
                               const PDF2PRCExportParams& params) override
  {
    streams.push_back(heard(params));
    return FakeService::writeViewportStream(pStream, pContext, params);
  }

private:
  static Heard heard(const PDF2PRCExportParams& params)
  {
    Heard h;
    // An entry that does not cast to a variant leaves the default in place, and the test then
    // fails on the value.
    if (HxSmartPtr<HxRxVariant> count = HxRxVariant::cast(params.m_options->getAt(L"NumColors").get()))
      h.numColors = count->getInt32();
    // The palette travels as an address stored in a 64-bit integer. It is compared with zero and
    // never followed.
    if (HxSmartPtr<HxRxVariant> address = HxRxVariant::cast(params.m_options->getAt(L"Pallet").get()))
      h.palette = address->getInt64();
    h.deviations = params.m_deviations;
    h.traits = params.m_pTraits != nullptr;
    h.vectorizer = params.m_pVectorizerNode != nullptr;
    // Asked separately from the value, because an entry holding null and a missing entry need to
    // be told apart.
    h.userDataEntry = params.m_options->has(L"user data");
    h.userData = params.m_options->getAt(L"user data");
    return h;
  }
};
} // namespace

// Exports twice. The first run checks what accompanies a drawable and what accompanies a stream,
// the second how absent user data is passed.
TEST_F(PdfExportPrc, TheServiceHearsThePaletteTheDeviationsAndTheTraitsOfEachDrawable)
{
  HxSmartPtr<ListeningService> pListening = HxRxObjectImpl<ListeningService>::createObject();
  replaceService(pListening.get());
  Cube cube, second;
  PDFExportParams params = prcParams({&cube});
  auto pContext = HxRxObjectImpl<PickEverything>::createObject();
  // Any object will do as user data. What counts is that the service receives this very pointer.
  const HxRxObjectPtr pUserData = HxRxObjectImpl<CountingContext>::createObject();
  pContext->setUserData(pUserData);
  params.m_prcContext = pContext;
  ASSERT_EQ(exportThroughTheModule(params), 0u);
  ASSERT_EQ(pListening->drawables.size(), 1u);
  EXPECT_EQ(pListening->drawables[0].userData.get(), pUserData.get());
  ASSERT_EQ(pListening->streams.size(), 1u);
  // Palette and colour count must come with the drawable and again with the stream, so both
  // records go through the same checks.
  for (const ListeningService::Heard& h : {pListening->drawables[0], pListening->streams[0]}) {
    EXPECT_EQ(h.numColors, 256);
    EXPECT_NE(h.palette, 0);
  }
  const ListeningService::Heard& drawable = pListening->drawables[0];
  // The traits in force as the drawable is handed over, and the vectorizer handing it.
  EXPECT_TRUE(drawable.traits);
  EXPECT_TRUE(drawable.vectorizer);
  // Five deviations come with a drawable, each above 0 and below 0.5. The stream call gets none,
  // and no traits either, since it concerns no single drawable.
  ASSERT_EQ(drawable.deviations.size(), 5u);
  for (double deviation : drawable.deviations) {
    EXPECT_GT(deviation, 0.0);
    EXPECT_LT(deviation, 0.5);
  }
  EXPECT_TRUE(pListening->streams[0].deviations.empty());
  EXPECT_FALSE(pListening->streams[0].traits);

  // A context without user data still names the entry, empty.
  pListening->drawables.clear();
  // A new drawing, because prcParams would otherwise add a second "Model" layout to the one
  // already exported.
  m_pDrawing = newDrawing();
  PDFExportParams without = prcParams({&second});
  without.m_prcContext = HxRxObjectImpl<PickEverything>::createObject();
  ASSERT_EQ(exportThroughTheModule(without), 0u);
  ASSERT_EQ(pListening->drawables.size(), 1u);
  EXPECT_TRUE(pListening->drawables[0].userDataEntry);
  EXPECT_TRUE(pListening->drawables[0].userData.isNull());
}

// A box 4 x 2 x 2 seen from +z through a view whose frame is turned a quarter about z and
// whose device has 144 units per inch: the camera orbits at the diagonal, scales by the
// larger span, sits on the view's direction from the box's centre and looks into the scene.
TEST(PrcViewport, TheDefaultViewFramesTheBoxFromItsDiagonalsDistance)
{
  // Sides of 4, 2 and 2 give a diagonal of sqrt(16 + 4 + 4), about 4.9, a largest span of 4 whose
  // inverse is 0.25, and a centre at (2, 1, 1).
  const HxGeExtents3d box(HxGePoint3d(0, 0, 0), HxGePoint3d(4, 2, 2));
  const HxGeMatrix3d frame = HxGeMatrix3d::rotation(M_PI / 2, HxGeVector3d::kZAxis);
  const PDF2PRCViewportParams view(box, HxGeMatrix3d::scaling(2.0), frame, HxGeVector3d::kZAxis, 144.0);
  EXPECT_NEAR(view.m_extentsDiagonal, std::sqrt(24.0), 1e-12);
  EXPECT_NEAR(view.m_inverseSpan, 0.25, 1e-12);
  // The view direction passed in is +z, towards the viewer. The camera looks the other way, so its
  // axis is reversed.
  EXPECT_TRUE(view.m_zAxis.isEqualTo(HxGeVector3d(0, 0, -1)));
  // The frame turns the box to x -2..0, y 0..4; the device doubles it; 144 units an inch.
  EXPECT_NEAR(view.m_pageExtents.minPoint().x, -2.0, 1e-9);
  // The turned box ends at y 4, the device scale makes that 8, and 8 * 72 / 144 brings it back to
  // 4 in PDF points.
  EXPECT_NEAR(view.m_pageExtents.maxPoint().y, 4.0, 1e-9);
  // The box's centre (2, 1, 1) after the quarter turn, which takes (x, y) to (-y, x). By the same
  // turn the camera's x axis becomes (0, 1, 0).
  EXPECT_TRUE(view.m_cameraToWorld.getCsOrigin().isEqualTo(HxGePoint3d(-1, 2, 1)));
  EXPECT_TRUE(view.m_cameraToWorld.getCsXAxis().isEqualTo(HxGeVector3d(0, 1, 0)));
  // The camera stands back from the centre by one diagonal along the view's direction.
  EXPECT_TRUE(view.m_cameraOffset.isEqualTo(HxGeVector3d(0, 0, std::sqrt(24.0))));
}

// Bit 0x4 switches compression on and the two bits below it are the level. Without 0x4 the level
// is dropped, so 0x3 gives 0, while 0x6 stays 0x6. Bit 0x8 is independent and passes either way:
// 0xB gives 0x8. Bits above these are cut off, as 0x17 giving 0x7 shows.
TEST(PrcFlags, TheCompressionLevelCountsOnlyWithCompressionOn)
{
  const struct
  {
    uint32_t compression, flags;
  } cases[] = {
      {0x0, 0x0}, {0x3, 0x0}, {0x4, 0x4}, {0x6, 0x6}, {0x8, 0x8}, {0x9, 0x8}, {0xB, 0x8}, {0xF, 0xF}, {0x17, 0x7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(prcFlagsFromCompression(c.compression), c.flags) << std::hex << c.compression;
}

TEST(PrcExtents, TheDefaultMeasureIsTheDrawablesBoxInTheViewsFramePlacedByItsTransform)
{
  Cube cube;
  const HxSmartPtr<HxPrcContextForPdfExport> pContext = HxRxObjectImpl<HxPrcContextForPdfExport>::createObject();
  // A frame whose right, up and towards-the-viewer axes are the world's y, z and x.
  HxGeMatrix3d axes;
  axes.setCoordSystem(HxGePoint3d::kOrigin, HxGeVector3d::kYAxis, HxGeVector3d::kZAxis, HxGeVector3d::kXAxis);
  HxGeMatrix3d shifted;
  // Lifts the edge from z 0 to 40 up to z 10 to 50. The lift is made in world space, so it must
  // show up on the frame's y axis, which is the world's z.
  shifted.setTranslation(HxGeVector3d(0, 0, 10));
  HxGeExtents3d box;
  pContext->getExtents(&cube, 0, nullptr, axes, shifted, box);
  // Stops the test here if no box was measured, since the corners would then mean nothing.
  ASSERT_TRUE(box.isValidExtents());
  // The edge spans x 50..150, y 50..150 and z 0..40, raised by 10: in the frame y, z, x.
  EXPECT_NEAR(box.minPoint().x, 50, 1e-9);
  EXPECT_NEAR(box.maxPoint().x, 150, 1e-9);
  EXPECT_NEAR(box.minPoint().y, 10, 1e-9);
  EXPECT_NEAR(box.maxPoint().y, 50, 1e-9);
  EXPECT_NEAR(box.minPoint().z, 50, 1e-9);
  EXPECT_NEAR(box.maxPoint().z, 150, 1e-9);
}

// Also pins the registration rules of both classes: a second rxInit or a second rxUninit throws,
// and a refused rxInit leaves the class usable, because objects are still created afterwards.
TEST(PrcExtensions, DrawablesAndLayersConvertNothingAndAreUncolouredAndOpaqueByDefault)
{
  PdfExportGiDrawablePE::rxInit();
  PdfExportLayerPE::rxInit();
  EXPECT_THROW(PdfExportLayerPE::rxInit(), HxError);
  const HxSmartPtr<PdfExportGiDrawablePE> pDrawablePE = PdfExportGiDrawablePE::createObject();
  const HxSmartPtr<PdfExportLayerPE> pLayerPE = PdfExportLayerPE::createObject();
  ASSERT_TRUE(pDrawablePE && pLayerPE);
  Cube cube;
  // Both overloads of the default answer 3 and not 0, so a caller cannot take a drawable without
  // its own conversion for a converted one.
  EXPECT_EQ(pDrawablePE->drawableToPRC(&cube, PDF2PRCExportParams(), nullptr), 3u);
  EXPECT_EQ(pDrawablePE->drawableToPRC(&cube, PDF2PRCExportParams(), nullptr, nullptr, nullptr, true), 3u);
  EXPECT_EQ(pDrawablePE->getColor(&cube).colorMethod(), HxCmEntityColor::kNone);
  // The layer defaults do not look at the layer, so null is accepted here and for the transparency
  // below.
  EXPECT_EQ(pLayerPE->getColor(nullptr).colorMethod(), HxCmEntityColor::kNone);
  EXPECT_TRUE(pDrawablePE->getMaterial(&cube).isNull());
  EXPECT_EQ(pDrawablePE->getTransparency(&cube).alpha(), 255);
  EXPECT_EQ(pLayerPE->getTransparency(nullptr).alpha(), 255);
  EXPECT_EQ(PdfExportGiDrawablePE::cast(pDrawablePE.get()).get(), pDrawablePE.get());
  PdfExportLayerPE::rxUninit();
  PdfExportGiDrawablePE::rxUninit();
  EXPECT_THROW(PdfExportGiDrawablePE::rxUninit(), HxError);
}

namespace {
// A host context that picks every drawable for viewport 7 and writes no PDF file.
class PicksForSeven : public HxPrcContextForPdfExport
{
public:
  bool shouldExportAsPRC(const HxGiDrawable*, const HxGiPathNode*, const HxGsClientViewInfo&,
                         uint32_t& viewportIndex) const override
  {
    viewportIndex = 7;
    return true;
  }
  // The opposite of the wrapper's own default, so the test can see whose answer comes back.
  bool getWritePdfFile() const override { return false; }
};
} // namespace

// First uses a wrapper with nothing inside, then gives it a host context and expects the host's
// answers. The base class is registered before the wrapper, which names it as its parent, and is
// removed after it.
TEST(PrcWrapper, WritesThePdfFileUnlessToldOtherwiseAndAsksTheWrappedContext)
{
  HxPrcContextForPdfExport::rxInit();
  EXPECT_THROW(HxPrcContextForPdfExport::rxInit(), HxError);
  HxPrcContextForPdfExportWrapper::rxInit();
  {
    // A context is not made by name; a wrapper is a context.
    EXPECT_TRUE(HxPrcContextForPdfExport::desc()->create().isNull());
    EXPECT_EQ(HxPrcContextForPdfExportWrapper::desc()->myParent(), HxPrcContextForPdfExport::desc());
    const HxSmartPtr<HxPrcContextForPdfExportWrapper> pMade = HxPrcContextForPdfExportWrapper::createWrapper();
    EXPECT_EQ(HxPrcContextForPdfExport::cast(pMade.get()).get(), pMade.get());
  }
  {
    // The scopes make sure that wrappers and hosts are destroyed before their classes are
    // unregistered below.
    HxSmartPtr<HxPrcContextForPdfExportWrapper> pWrapper = HxPrcContextForPdfExportWrapper::createWrapper();
    ASSERT_TRUE(pWrapper);
    Cube cube;
    uint32_t index = 0;
    EXPECT_FALSE(pWrapper->shouldExportAsPRC(&cube, nullptr, HxGsClientViewInfo(), index))
        << "nothing wrapped, nothing picked";
    EXPECT_TRUE(pWrapper->getWritePdfFile());
    pWrapper->setWritePdfFile(false);
    EXPECT_FALSE(pWrapper->getWritePdfFile());
    // Set back to true on purpose: once the host is wrapped, a false can come from the host alone.
    pWrapper->setWritePdfFile(true);

    auto pHost = HxRxObjectImpl<PicksForSeven>::createObject();
    pWrapper->setWrapped(pHost);
    EXPECT_TRUE(pWrapper->shouldExportAsPRC(&cube, nullptr, HxGsClientViewInfo(), index));
    EXPECT_EQ(index, 7u);
    EXPECT_FALSE(pWrapper->getWritePdfFile()) << "the wrapped context's answer";
    const HxRxObjectPtr data = HxRxObjectImpl<PicksForSeven>::createObject();
    pWrapper->setUserData(data);
    // User data set on the wrapper is handed on to the wrapped context, so both must return the
    // same object.
    EXPECT_EQ(static_cast<const HxPrcContextForPdfExport*>(pHost.get())->userData().get(), data.get());
    EXPECT_EQ(pWrapper->userData().get(), data.get());
  }
  // The derived class goes first, while its parent is still registered.
  HxPrcContextForPdfExportWrapper::rxUninit();
  HxPrcContextForPdfExport::rxUninit();
  EXPECT_THROW(HxPrcContextForPdfExport::rxUninit(), HxError);
}

namespace {
// Refuses every drawable with one of the export's own codes.
class RefusingService : public FakeService
{
public:
  uint32_t exportDrawable(HxRxObject* pContext, const HxGiDrawable* pDrawable,
                          const PDF2PRCExportParams& params) override
  {
    // The base still counts the drawable, but its success value is thrown away and an error code
    // is returned instead.
    FakeService::exportDrawable(pContext, pDrawable, params);
    return 0x10001;
  }
};
} // namespace

// Each drawable reaches the service and is refused. The refusal must not end the export, since the
// result is 0, nor send the cubes back to the page. The stream still reads "PRC-DATA:2" because
// the counting happens before the error is returned.
TEST_F(PdfExportPrc, ADrawableTheServiceFailsToConvertLeavesThePageAndTheExportGoesOn)
{
  auto pRefusing = HxRxObjectImpl<RefusingService>::createObject();
  replaceService(pRefusing.get());
  Cube first, second;
  PDFExportParams params = prcParams({&first, &second});
  params.m_prcContext = HxRxObjectImpl<PickEverything>::createObject();
  ASSERT_EQ(exportThroughTheModule(params), 0u);
  const std::string path = PdfTest::writeFile("prc-refused.pdf", outputBytes(params));
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const std::string objects = PdfTest::objectsText(path);
  // Both drawables reached the service, neither is drawn on the page, and the viewport's
  // stream still becomes its annotation.
  EXPECT_NE(objects.find("PRC-DATA:2"), std::string::npos);
  EXPECT_NE(objects.find("/Subtype /3D"), std::string::npos);
  EXPECT_EQ(objects.find("1 0 0 RG"), std::string::npos);
}
