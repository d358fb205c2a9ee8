// Hatches exported as the hatch modes say (PDF paths from their loops, pictures of their
// shells, or plain geometry) and OLE items as their previews; checked on the rendered page.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "dbroot/HxDbBaseHatchPE.h"
#include "dbroot/HxOleItemHandler.h"
#include "gi/HxGiSelfGiDrawablePE.h"
#include "export/PDF2dExportView.h"
#include "gi/HxGiRasterImage.h"
#include "gi/HxGiSelfGdiDrawable.h"
#include "kit/HxRxObjectImpl.h"
#include "pdfexport/PdfExportModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <sstream>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
// A blue solid hatch whose shell is the plain square 40..80 mm, while its loops say more:
// the square's right side bulges out to x = 100, a circle of radius 6 around (55, 60) is
// a hole, and a text box at (60..75, 45..50) is left out.
class TestHatch : public HxGiDrawable
{
public:
  static HxRxClass* s_pClass;
  HxRxClass* isA() const override { return s_pClass; }

  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setTrueColor(m_color);
    pWd->subEntityTraits().setFillType(HxGiSubEntityTraits::kHxFillAlways);
    pWd->subEntityTraits().setTransparency(m_opacity);
    const double x0 = 40 + m_shift, x1 = 80 + m_shift;
    const HxGePoint3d square[] = {{x0, 40, 0}, {x1, 40, 0}, {x1, 80, 0}, {x0, 80, 0}};
    const int faces[] = {4, 0, 1, 2, 3};
    pWd->geometry().shell(4, square, 5, faces);
  }

  HxCmEntityColor m_color{0, 0, 200};
  bool m_withLoops = true;
  bool m_solid = true;
  // A loop the page cannot hold: a bulge that is not a number, or a corner beyond the range
  // of PDF numbers.
  enum BadLoop
  {
    kNone,
    kBulgeNotANumber,
    kCornerPastRange
  } m_badLoop = kNone;
  std::uint8_t m_opacity = 255;
  bool m_splineHole = false;
  // Moves the shell (not the loops) along x, in millimetres.
  double m_shift = 0.0;
};
HxRxClass* TestHatch::s_pClass = nullptr;

class TestHatchPE : public HxDbBaseHatchPE
{
public:
  static const TestHatch& hatch(const HxGiDrawable* p) { return *static_cast<const TestHatch*>(p); }
  int numLoops(const HxGiDrawable* p) const override { return hatch(p).m_withLoops ? 3 : 0; }
  int loopType(const HxGiDrawable*, int loop) const override
  {
    static const int types[] = {kExternal | kPolyline, 0, kTextBox | kPolyline};
    return types[loop];
  }
  void getLoopEdges(const HxGiDrawable* p, int, std::vector<HxDbHatchEdge>& edges) const override
  {
    if (hatch(p).m_splineHole) {
      // A closed cubic of two spans about (55, 60).
      HxDbHatchEdge spline;
      spline.kind = HxDbHatchEdge::kSpline;
      const double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
      const std::vector<HxGePoint2d> points = {{50, 55}, {62, 53}, {62, 67}, {48, 67}, {50, 55}};
      spline.spline = HxGeNurbCurve2d(3, HxGeKnotVector(9, knots), points, std::vector<double>());
      edges = {spline};
      return;
    }
    HxDbHatchEdge circle;
    circle.kind = HxDbHatchEdge::kCircularArc;
    circle.center = {55, 60};
    circle.majorAxis = {6, 0};
    circle.endAngle = 2 * M_PI;
    edges = {circle};
  }
  void getLoopPolyline(const HxGiDrawable* p, int loop, std::vector<HxGePoint2d>& vertices,
                       std::vector<double>& bulges) const override
  {
    if (loop == 0) {
      vertices = {{40, 40}, {80, 40}, {80, 80}, {40, hatch(p).m_badLoop == TestHatch::kCornerPastRange ? 1e38 : 80}};
      bulges = {0.0, hatch(p).m_badLoop == TestHatch::kBulgeNotANumber ? std::nan("") : 1.0};
    } else {
      vertices = {{60, 45}, {75, 45}, {75, 50}, {60, 50}};
      bulges.clear();
    }
  }
  int hatchStyle(const HxGiDrawable*) const override { return kNormal; }
  bool isSolidFill(const HxGiDrawable* p) const override { return hatch(p).m_solid; }
  bool isGradient(const HxGiDrawable*) const override { return false; }
};

// An OLE item whose preview is red on its left half and blue on its right.
class TestOleItem : public HxGiSelfGdiDrawable
{
public:
  static HxRxClass* s_pClass;
  HxRxClass* isA() const override { return s_pClass; }
  HxGiRasterImageRGB m_preview{8, 4};
  TestOleItem()
  {
    for (unsigned y = 0; y < 4; ++y)
      for (unsigned x = 0; x < 8; ++x)
        x < 4 ? m_preview.setPixel(x, y, 230, 0, 0) : m_preview.setPixel(x, y, 0, 0, 230);
  }
};
HxRxClass* TestOleItem::s_pClass = nullptr;

class TestOleHandler : public HxOleItemHandler
{
public:
  bool isColor(const HxGiSelfGdiDrawable*) const override { return true; }
  const HxGiRasterImage* previewImage(const HxGiSelfGdiDrawable* pItem) const override
  {
    return &static_cast<const TestOleItem*>(pItem)->m_preview;
  }
};

// Places an OLE item over the rectangle 120..180 x 200..230 mm, and content that draws
// itself but is no OLE item beside it.
class ItemPlacer : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->geometry().ownerDrawDc({120, 200, 0}, {60, 0, 0}, {0, 30, 0}, &m_item, false, false);
    pWd->geometry().ownerDrawDc({20, 200, 0}, {60, 0, 0}, {0, 30, 0}, &m_other, false, false);
  }
  TestOleItem m_item;
  struct Other : HxGiSelfGdiDrawable
  {
    HxRxClass* isA() const override { return HxRxObject::desc(); }
  } m_other;
};

class DrawnContent : public ModuleTest
{
protected:
  TestHatch m_hatch;
  HxRxObjectPtr m_pHatchPE;
  HxRxObjectPtr m_pOleHandler;
  bool m_useGsCache = false;

  DrawnContent()
  {
    HxDbBaseHatchPE::rxInit();
    TestHatch::s_pClass = newHxRxClass(L"TestHatch", HxGiDrawable::desc(), nullptr, 0, 0, 0, HxString::kEmpty,
                                       HxString::kEmpty, nullptr, 0, nullptr, nullptr);
    m_pHatchPE = HxRxObjectImpl<TestHatchPE, HxDbBaseHatchPE>::createObject();
    TestHatch::s_pClass->addX(HxDbBaseHatchPE::desc(), m_pHatchPE.get());
    HxOleItemHandler::rxInit();
    TestOleItem::s_pClass = newHxRxClass(L"TestOleItem", HxRxObject::desc(), nullptr, 0, 0, 0, HxString::kEmpty,
                                         HxString::kEmpty, nullptr, 0, nullptr, nullptr);
    m_pOleHandler = HxRxObjectImpl<TestOleHandler, HxOleItemHandler>::createObject();
    TestOleItem::s_pClass->addX(HxOleItemHandler::desc(), m_pOleHandler.get());
    m_pDrawing->addLayout(L"Plan");
    m_pDrawing->m_drawables.push_back(&m_hatch);
    m_pDrawing->m_viewCenter = {105, 148.5, 0};
  }
  ~DrawnContent() override
  {
    TestOleItem::s_pClass->delX(HxOleItemHandler::desc());
    deleteHxRxClass(TestOleItem::s_pClass);
    TestOleItem::s_pClass = nullptr;
    HxOleItemHandler::rxUninit();
    TestHatch::s_pClass->delX(HxDbBaseHatchPE::desc());
    deleteHxRxClass(TestHatch::s_pClass);
    TestHatch::s_pClass = nullptr;
    HxDbBaseHatchPE::rxUninit();
  }
  std::string exportWith(int solidMode, int hatchMode, const std::string& name, uint16_t colorImagesDPI = 0)
  {
    PDFExportParams params = paramsFor(m_pDrawing.get());
    if (colorImagesDPI)
      params.m_colorImagesDPI = colorImagesDPI;
    params.m_flags = 0;
    params.m_solidHatchMode = solidMode;
    params.m_hatchMode = hatchMode;
    params.m_useGsCache = m_useGsCache;
    params.m_layouts.append(HxString(L"Plan"));
    params.m_pageParams.append(HxGsPageParams(210, 297));
    const uint32_t result = m_pModule->create()->exportPdf(params);
    EXPECT_EQ(result, 0u);
    return result ? std::string() : PdfTest::writeFile(name, outputBytes(params));
  }
};

// Whether the pixel over a drawing point (millimetres on the A4 page) is the hatch's blue.
bool isBlue(const PdfTest::RenderedPixels& page, double x, double y)
{
  const auto p = page.at(int(x / 25.4 * 50), int((297.0 - y) / 25.4 * 50));
  return p[0] < 60 && p[1] < 60 && p[2] > 150;
}

struct HatchCase
{
  const char* name;
  int solidMode, hatchMode;
  bool solid, withLoops;
  TestHatch::BadLoop badLoop;
  bool image;
  // Blue at: the square's corner, the circle's centre, the bulge, the text box.
  bool corner, circle, bulge, textBox;
};

class PdfExportHatchCases : public DrawnContent, public ::testing::WithParamInterface<HatchCase>
{};

TEST_P(PdfExportHatchCases, HatchGoesOutByItsMode)
{
  const HatchCase& c = GetParam();
  m_hatch.m_solid = c.solid;
  m_hatch.m_withLoops = c.withLoops;
  m_hatch.m_badLoop = c.badLoop;
  const std::string path = exportWith(c.solidMode, c.hatchMode, std::string("hatch-") + c.name + ".pdf");
  ASSERT_FALSE(path.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  ASSERT_GT(page.width, 0);
  EXPECT_EQ(isBlue(page, 45, 45), c.corner);
  EXPECT_EQ(isBlue(page, 55, 60), c.circle);
  EXPECT_EQ(isBlue(page, 94, 60), c.bulge);
  EXPECT_EQ(isBlue(page, 70, 47.5), c.textBox);
  EXPECT_FALSE(isBlue(page, 120, 120));
  const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
  EXPECT_EQ(images.find("smask") != std::string::npos, c.image) << images;

  // Recorded in a cache pass and played into the page, the hatch writes the same file.
  m_useGsCache = true;
  const std::string cached = exportWith(c.solidMode, c.hatchMode, std::string("hatch-cached-") + c.name + ".pdf");
  ASSERT_FALSE(cached.empty());
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(cached, &report)) << report;
  EXPECT_EQ(stableObjects(cached), stableObjects(path));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PdfExportHatchCases,
    ::testing::Values(
        // Paths from the loops: the bulge is filled, the circle is a hole, the text box is not.
        HatchCase{"paths", 2, 0, true, true, TestHatch::kNone, false, true, false, true, true},
        HatchCase{"paths-changing-update", 3, 0, true, true, TestHatch::kNone, false, true, false, true, true},
        // A loop the page cannot hold leaves the path route for the plain shell, and
        // the export goes on.
        HatchCase{"paths-bad-loop", 2, 0, true, true, TestHatch::kBulgeNotANumber, false, true, true, false, true},
        HatchCase{"paths-loop-past-range", 2, 0, true, true, TestHatch::kCornerPastRange, false, true, true, false,
                  true},
        // A hatch without loops drawn as paths writes nothing, not even its shell.
        HatchCase{"paths-no-loops", 2, 0, true, false, TestHatch::kNone, false, false, false, false, false},
        // A picture of the shell, with a transparent background.
        HatchCase{"solid-image", 0, 0, true, true, TestHatch::kNone, true, true, true, false, true},
        HatchCase{"pattern-image", 2, 0, false, true, TestHatch::kNone, true, true, true, false, true},
        // Plain geometry: the shell filled.
        HatchCase{"solid-geometry", 1, 0, true, true, TestHatch::kNone, false, true, true, false, true},
        HatchCase{"pattern-geometry", 2, 1, false, true, TestHatch::kNone, false, true, true, false, true}),
    [](const ::testing::TestParamInfo<HatchCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == '-')
          ch = '_';
      return name;
    });
// In a plot by plot style a hatch's picture shows the colour the style gives the hatch's
// colour index, directly and through the cache alike.
TEST_F(DrawnContent, AHatchPictureInAPlotByPlotStyleShowsTheStylesColour)
{
  m_hatch.m_color = HxCmEntityColor::byIndex(1);
  m_pDrawing->m_plotGeneration = true;
  m_pDrawing->m_plotColors = {{1, HxCmEntityColor(0, 0, 200)}};
  for (const auto type : {HxGiDefaultContext::kPsNone, HxGiDefaultContext::kPsByColor})
    for (const bool useGsCache : {false, true}) {
      m_pDrawing->m_plotStyleType = type;
      m_useGsCache = useGsCache;
      const std::string path = exportWith(0, 0, "hatch-plot-style.pdf");
      ASSERT_FALSE(path.empty());
      const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
      ASSERT_GT(page.width, 0);
      EXPECT_EQ(isBlue(page, 45, 45), type == HxGiDefaultContext::kPsByColor) << type << " cache " << useGsCache;
      const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
      EXPECT_NE(images.find("smask"), std::string::npos) << images;
    }
}

// A hatch picture that crosses the page's edge is made in the cache pass itself and recorded
// as images framed by the hatch-drawing switch and the bitmap resolution: played, it is
// written at the bitmap resolution, not brought to the (coarser) colour-image one.
TEST_F(DrawnContent, AHatchPictureCrossingThePageEdgeIsRecordedAtTheBitmapResolution)
{
  m_hatch.m_shift = -60.0;
  const std::string path = exportWith(0, 0, "hatch-edge.pdf", 36);
  ASSERT_FALSE(path.empty());
  m_useGsCache = true;
  const std::string cached = exportWith(0, 0, "hatch-edge-cached.pdf", 36);
  ASSERT_FALSE(cached.empty());
  for (const std::string& file : {path, cached}) {
    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(file, 50);
    ASSERT_GT(page.width, 0);
    EXPECT_TRUE(isBlue(page, 10, 60)) << file;
    EXPECT_FALSE(isBlue(page, 30, 60)) << file;
    // One picture, at 72 pixels per inch on the page.
    const std::string images = PdfTest::run("pdfimages -list '" + file + "'").output;
    EXPECT_NE(images.find("smask"), std::string::npos) << images;
    std::istringstream lines(images);
    std::string line;
    int pictures = 0;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
      if (f.size() < 14 || f[2] != "image")
        continue;
      ++pictures;
      EXPECT_NEAR(std::stod(f[12]), 72.0, 1.5) << line;
    }
    EXPECT_EQ(pictures, 1) << images;
  }
  EXPECT_EQ(stableObjects(cached), stableObjects(path));
}

// A hatch meets the view's clips as any geometry does: beyond its viewport or behind the
// view's back clip it writes nothing, by paths or by pictures. Across the viewport's edge
// only the viewport's clip cuts it: its paths go out whole, bounded by the page's clip path;
// a cache pass, which has no page to bound them, records the shell, which the viewport's
// clip cuts where it is played.
TEST_F(DrawnContent, AHatchMeetsTheViewsClipsAsItsShellWould)
{
  m_pDrawing->m_drawables.clear();
  TestViewport viewport;
  viewport.maxX = viewport.maxY = 0.5;
  viewport.width = 105;
  viewport.height = 148.5;
  viewport.drawables = {&m_hatch};
  struct Case
  {
    const char* name;
    int solidMode;
    // Where the square's corner (drawing 45, 45) lands on the page, and whether the viewport
    // clips the view behind the hatch.
    double cornerX;
    bool backClipped;
    bool cornerShown, paths, pictures;
  };
  const Case cases[] = {
      {"paths inside", 2, 45, false, true, true, false},
      {"paths across the edge", 2, 90, false, true, true, false},
      {"paths beyond the viewport", 2, 150, false, false, false, false},
      {"paths behind the back clip", 2, 45, true, false, false, false},
      {"picture across the edge", 0, 90, false, true, false, true},
      {"picture beyond the viewport", 0, 150, false, false, false, false},
      {"picture behind the back clip", 0, 45, true, false, false, false},
  };
  for (const Case& c : cases)
    for (const bool cache : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (cache ? ", cached" : ""));
      viewport.center = {52.5 - (c.cornerX - 45), 74.25, 0};
      viewport.backClipped = c.backClipped;
      viewport.backClip = 2;
      m_pDrawing->m_viewports = {viewport};
      m_useGsCache = cache;
      const std::string path = exportWith(c.solidMode, 0, "hatch-clipped.pdf");
      ASSERT_FALSE(path.empty());
      const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
      ASSERT_GT(page.width, 0);
      EXPECT_EQ(isBlue(page, c.cornerX, 45), c.cornerShown);
      // Nothing shows beyond the viewport's right edge (105 mm), where the square reaches
      // across it.
      EXPECT_FALSE(isBlue(page, 110, 45));
      const std::string objects = PdfTest::objectsText(path);
      EXPECT_EQ(objects.find("\nb*\n") != std::string::npos, c.paths && !(cache && c.cornerX == 90));
      const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
      EXPECT_EQ(images.find("smask") != std::string::npos, c.pictures) << images;
    }
}

// The loops of a path-drawn hatch keep their arcs as curves: the half circle of the bulge
// in two quarter-turn segments, the hole in four; the whole path is filled once.
TEST_F(DrawnContent, HatchPathsKeepArcsAsCurvesAndFillOnce)
{
  const std::string path = exportWith(2, 0, "hatch-curves.pdf");
  ASSERT_FALSE(path.empty());
  const std::string objects = PdfTest::objectsText(path);
  size_t curves = 0, fills = 0;
  for (size_t at = objects.find(" c\n"); at != std::string::npos; at = objects.find(" c\n", at + 1))
    ++curves;
  for (size_t at = objects.find("\nb*\n"); at != std::string::npos; at = objects.find("\nb*\n", at + 1))
    ++fills;
  EXPECT_EQ(curves, 6u);
  EXPECT_EQ(fills, 1u);
}

// A spline edge of a path-drawn hatch goes out as curves too, one segment per span.
TEST_F(DrawnContent, HatchPathsKeepSplineEdgesAsCurves)
{
  m_hatch.m_splineHole = true;
  const std::string path = exportWith(2, 0, "hatch-spline.pdf");
  ASSERT_FALSE(path.empty());
  const std::string objects = PdfTest::objectsText(path);
  size_t curves = 0;
  for (size_t at = objects.find(" c\n"); at != std::string::npos; at = objects.find(" c\n", at + 1))
    ++curves;
  EXPECT_EQ(curves, 4u) << "two for the bulge, two for the spline";
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  ASSERT_GT(page.width, 0);
  EXPECT_FALSE(isBlue(page, 55, 60)) << "the spline's hole";
  EXPECT_TRUE(isBlue(page, 45, 45));
}

// A hatch that cannot show, being wholly transparent, leaves neither its paths nor its
// shell on the page, in a display pass and played from a cache pass alike.
TEST_F(DrawnContent, AWhollyTransparentHatchWritesNoPath)
{
  m_hatch.m_opacity = 0;
  for (const bool cache : {false, true}) {
    m_useGsCache = cache;
    const std::string path = exportWith(2, 0, std::string("hatch-invisible-") + (cache ? "cached" : "direct") + ".pdf");
    ASSERT_FALSE(path.empty());
    const std::string objects = PdfTest::objectsText(path);
    EXPECT_EQ(objects.find(" c\n"), std::string::npos) << "cache " << cache;
    EXPECT_EQ(objects.find("\nb*\n"), std::string::npos) << "cache " << cache;
    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
    ASSERT_GT(page.width, 0);
    EXPECT_FALSE(isBlue(page, 45, 45)) << "cache " << cache;
  }
}

TEST_F(DrawnContent, OleItemShowsItsPreviewOverItsRectangle)
{
  ItemPlacer placer;
  m_pDrawing->m_drawables = {&placer};
  const std::string path = exportWith(0, 0, "ole-item.pdf");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  ASSERT_GT(page.width, 0);
  auto at = [&](double x, double y) { return page.at(int(x / 25.4 * 50), int((297.0 - y) / 25.4 * 50)); };
  EXPECT_GT(at(130, 215)[0], 180);
  EXPECT_LT(at(130, 215)[2], 60);
  EXPECT_GT(at(170, 215)[2], 180);
  EXPECT_LT(at(170, 215)[0], 60);
  EXPECT_EQ(at(50, 215), (std::array<int, 3>{255, 255, 255}));
  // The preview is coarser than the export's image resolution: it goes out as it is, once.
  const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
  EXPECT_NE(images.find("     8     4  rgb"), std::string::npos) << images;

  m_useGsCache = true;
  const std::string cached = exportWith(0, 0, "ole-item-cached.pdf");
  ASSERT_FALSE(cached.empty());
  EXPECT_EQ(stableObjects(cached), stableObjects(path)) << "the item recorded in a cache pass";
}

// Content that draws itself but is no OLE item: its class's self-drawing extension draws a
// line along the parallelogram's diagonal.
struct SelfDrawnItem : HxGiSelfGdiDrawable
{
  static HxRxClass* s_pClass;
  HxRxClass* isA() const override { return s_pClass; }
};
HxRxClass* SelfDrawnItem::s_pClass = nullptr;

class DiagonalDrawing : public HxGiSelfGiDrawablePE
{
public:
  bool draw(const HxGiSelfGdiDrawable*, HxGiGeometry& destination, const HxGePoint3d& origin, const HxGeVector3d& u,
            const HxGeVector3d& v, int64_t width, int64_t height, bool) const override
  {
    m_pixels = {width, height};
    const HxGePoint3d diagonal[] = {origin, origin + u + v};
    destination.polyline(2, diagonal);
    return true;
  }
  mutable std::pair<int64_t, int64_t> m_pixels;
};

// While it lives, items of the class draw themselves through a DiagonalDrawing; without a
// class, through a SelfDrawnItem class made for it.
class DiagonalDrawingExtension
{
public:
  explicit DiagonalDrawingExtension(HxRxClass* pClass = nullptr)
  {
    HxGiSelfGiDrawablePE::rxInit();
    if (!pClass) {
      SelfDrawnItem::s_pClass = newHxRxClass(L"SelfDrawnItem", HxRxObject::desc(), nullptr, 0, 0, 0, HxString::kEmpty,
                                             HxString::kEmpty, nullptr, 0, nullptr, nullptr);
      m_pMadeClass = pClass = SelfDrawnItem::s_pClass;
    }
    m_pClass = pClass;
    m_pClass->addX(HxGiSelfGiDrawablePE::desc(), m_pExtension.get());
  }
  ~DiagonalDrawingExtension()
  {
    m_pClass->delX(HxGiSelfGiDrawablePE::desc());
    if (m_pMadeClass) {
      deleteHxRxClass(m_pMadeClass);
      SelfDrawnItem::s_pClass = nullptr;
    }
    HxGiSelfGiDrawablePE::rxUninit();
  }
  const DiagonalDrawing& drawing() const { return *static_cast<const DiagonalDrawing*>(m_pExtension.get()); }

private:
  HxRxObjectPtr m_pExtension = HxRxObjectImpl<DiagonalDrawing, HxGiSelfGiDrawablePE>::createObject();
  HxRxClass* m_pClass = nullptr;
  HxRxClass* m_pMadeClass = nullptr;
};

// Whether an A4 page rendered at 50 dpi is dark within two pixels of the point (x, y), in
// millimetres from the page's lower left corner.
bool darkNear(const PdfTest::RenderedPixels& page, double x, double y)
{
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (page.at(int(x / 25.4 * 50) + dx, int((297.0 - y) / 25.4 * 50) + dy)[0] < 128)
        return true;
  return false;
}

TEST_F(DrawnContent, ContentThatIsNoOleItemDrawsItselfThroughItsExtension)
{
  const DiagonalDrawingExtension extension;
  const DiagonalDrawing* pDrawing = &extension.drawing();
  struct Placer : HxGiDrawable
  {
    SelfDrawnItem item;
    void worldDraw(HxGiWorldDraw* pWd) const override
    {
      pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
      pWd->subEntityTraits().setLineWeight(1.0);
      pWd->geometry().ownerDrawDc({20, 200, 0}, {60, 0, 0}, {0, 30, 0}, &item, false, false);
    }
  } placer;
  m_pDrawing->m_drawables = {&placer};
  for (const bool cached : {false, true}) {
    SCOPED_TRACE(cached);
    m_useGsCache = cached;
    const std::string path = exportWith(0, 0, cached ? "self-drawn-cached.pdf" : "self-drawn.pdf");
    ASSERT_FALSE(path.empty());
    const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
    ASSERT_GT(page.width, 0);
    EXPECT_TRUE(darkNear(page, 50, 215)) << "the middle of the diagonal";
    EXPECT_FALSE(darkNear(page, 70, 205)) << "off the diagonal";
    // 60 x 30 mm of the page in device units (600 per inch).
    EXPECT_NEAR(double(pDrawing->m_pixels.first), 60 / 25.4 * 600, 3);
    EXPECT_NEAR(double(pDrawing->m_pixels.second), 30 / 25.4 * 600, 3);
  }
}

// The page of an item turned by 45 degrees (spanning 25..70 x 150..195 mm on an A4 page) whose
// drawing is a diagonal of the rectangle it is handed: dark along the diagonal of the rectangle
// bounding the item, not along the item's own.
void expectTheBoundingRectanglesDiagonal(const std::string& path)
{
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  ASSERT_GT(page.width, 0);
  EXPECT_TRUE(darkNear(page, 34, 159)) << "the bounding rectangle's diagonal";
  EXPECT_FALSE(darkNear(page, 43, 159)) << "the parallelogram's own diagonal";
}

TEST_F(DrawnContent, SelfDrawnContentIsGivenTheRectangleBoundingItsParallelogram)
{
  const DiagonalDrawingExtension extension;
  const DiagonalDrawing* pDrawing = &extension.drawing();
  struct Placer : HxGiDrawable
  {
    SelfDrawnItem item;
    HxGePoint3d origin;
    HxGeVector3d u, v;
    void worldDraw(HxGiWorldDraw* pWd) const override
    {
      pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
      pWd->subEntityTraits().setLineWeight(1.0);
      pWd->geometry().ownerDrawDc(origin, u, v, &item, false, false);
    }
  } placer;
  m_pDrawing->m_drawables = {&placer};
  const double unitsPerMm = 600 / 25.4;
  // A parallelogram turned by 45 degrees spans 25..70 x 150..195 mm, whose diagonal the item
  // draws; one of 10000 x 10000 device units is shrunk to at most 48 Mi pixels.
  struct Case
  {
    HxGePoint3d origin;
    HxGeVector3d u, v;
    double pixelsX, pixelsY;
  };
  const Case cases[] = {
      {{40, 150, 0}, {30, 30, 0}, {-15, 15, 0}, 45 * unitsPerMm, 45 * unitsPerMm},
      {{0, 0, 0}, {10000 / unitsPerMm, 0, 0}, {0, 10000 / unitsPerMm, 0}, 7094, 7094},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelsX);
    placer.origin = c.origin, placer.u = c.u, placer.v = c.v;
    const std::string path = exportWith(0, 0, "self-drawn-box.pdf");
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(double(pDrawing->m_pixels.first), c.pixelsX, 1);
    EXPECT_NEAR(double(pDrawing->m_pixels.second), c.pixelsY, 1);
    if (c.pixelsX > 2000)
      continue;
    expectTheBoundingRectanglesDiagonal(path);
  }
}

TEST_F(DrawnContent, AnOleItemThatDrawsItselfIsGivenTheRectangleBoundingIt)
{
  const DiagonalDrawingExtension extension(TestOleItem::s_pClass);
  const DiagonalDrawing* pDrawing = &extension.drawing();
  struct Placer : HxGiDrawable
  {
    TestOleItem item;
    void worldDraw(HxGiWorldDraw* pWd) const override
    {
      pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
      pWd->subEntityTraits().setLineWeight(1.0);
      // Turned by 45 degrees: it spans 25..70 x 150..195 mm.
      pWd->geometry().ownerDrawDc({40, 150, 0}, {30, 30, 0}, {-15, 15, 0}, &item, false, false);
    }
  } placer;
  m_pDrawing->m_drawables = {&placer};
  const std::string path = exportWith(0, 0, "ole-self-drawn.pdf", 300);
  ASSERT_FALSE(path.empty());
  // 45 mm at the colour image resolution.
  EXPECT_NEAR(double(pDrawing->m_pixels.first), 45 / 25.4 * 300, 1);
  EXPECT_NEAR(double(pDrawing->m_pixels.second), 45 / 25.4 * 300, 1);
  expectTheBoundingRectanglesDiagonal(path);
}

TEST(OwnerDrawPixelSize, FollowsTheImageResolutionAndCapsThePixelCount)
{
  struct Case
  {
    double width, height, imageDPI;
    int64_t pixelsX, pixelsY;
  };
  // 600 device units per inch: 15000 units at 400 dots per inch are 10000 pixels.
  const Case cases[] = {
      {600, 300, 72, 72, 36},
      {15000, 15000, 400, 7094, 7094},
      {9000, 9000, 400, 6000, 6000},
      {10392, 7275, 400, 6928, 4850},
      // Just above the limit, where a shrinking step rounds back to the same size.
      {9000, 12583.5, 400, 6000, 8388},
  };
  for (const Case& c : cases) {
    int64_t w = 0, h = 0;
    ASSERT_TRUE(PDF2dExportView::ownerDrawPixelSize(c.width, c.height, 600, c.imageDPI, w, h));
    EXPECT_EQ(w, c.pixelsX) << c.width;
    EXPECT_EQ(h, c.pixelsY) << c.width;
    EXPECT_LE(double(w) * double(h), 50331648.0);
  }
  int64_t w = 0, h = 0;
  EXPECT_FALSE(PDF2dExportView::ownerDrawPixelSize(1e300, 1, 600, 400, w, h));
  EXPECT_FALSE(PDF2dExportView::ownerDrawPixelSize(10, 10, 600, 0, w, h));
}
} // namespace
