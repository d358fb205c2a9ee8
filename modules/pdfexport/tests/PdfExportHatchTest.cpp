// Hatches exported as the hatch modes say: PDF paths from their loops, pictures of their
// shells, or plain geometry; checked on the rendered page.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "dbroot/HxDbBaseHatchPE.h"
#include "kit/HxRxObjectImpl.h"
#include "module/PdfExportModule.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace
{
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
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 200));
    pWd->subEntityTraits().setFillType(HxGiSubEntityTraits::kHxFillAlways);
    const HxGePoint3d square[] = {{40, 40, 0}, {80, 40, 0}, {80, 80, 0}, {40, 80, 0}};
    const int faces[] = {4, 0, 1, 2, 3};
    pWd->geometry().shell(4, square, 5, faces);
  }

  bool m_withLoops = true;
  bool m_solid = true;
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
  void getLoopEdges(const HxGiDrawable*, int, std::vector<HxDbHatchEdge>& edges) const override
  {
    HxDbHatchEdge circle;
    circle.kind = HxDbHatchEdge::kCircularArc;
    circle.center = {55, 60};
    circle.majorAxis = {6, 0};
    circle.endAngle = 2 * M_PI;
    edges = {circle};
  }
  void getLoopPolyline(const HxGiDrawable*, int loop, std::vector<HxGePoint2d>& vertices,
                       std::vector<double>& bulges) const override
  {
    if (loop == 0)
    {
      vertices = {{40, 40}, {80, 40}, {80, 80}, {40, 80}};
      bulges = {0.0, 1.0};
    }
    else
    {
      vertices = {{60, 45}, {75, 45}, {75, 50}, {60, 50}};
      bulges.clear();
    }
  }
  int hatchStyle(const HxGiDrawable*) const override { return kNormal; }
  bool isSolidFill(const HxGiDrawable* p) const override { return hatch(p).m_solid; }
  bool isGradient(const HxGiDrawable*) const override { return false; }
};

class PdfExportHatch : public ::testing::Test
{
protected:
  TestClasses m_classes;
  HxRxMacModule<HxPdfExportModule>* m_pModule = HxRxMacModule<HxPdfExportModule>::createModule(nullptr, L"SX_PdfExport");
  HxSmartPtr<TestDrawing> m_pDrawing = newDrawing();
  TestHatch m_hatch;
  HxRxObjectPtr m_pHatchPE;

  PdfExportHatch()
  {
    m_pModule->initApp();
    HxDbBaseHatchPE::rxInit();
    TestHatch::s_pClass = newHxRxClass(L"TestHatch", HxGiDrawable::desc(), nullptr, 0, 0, 0, HxString::kEmpty,
                                       HxString::kEmpty, nullptr, 0, nullptr, nullptr);
    m_pHatchPE = HxRxObjectImpl<TestHatchPE, HxDbBaseHatchPE>::createObject();
    TestHatch::s_pClass->addX(HxDbBaseHatchPE::desc(), m_pHatchPE.get());
    m_pDrawing->addLayout(L"Plan");
    m_pDrawing->m_drawables.push_back(&m_hatch);
    m_pDrawing->m_viewCenter = {105, 148.5, 0};
  }
  ~PdfExportHatch() override
  {
    TestHatch::s_pClass->delX(HxDbBaseHatchPE::desc());
    deleteHxRxClass(TestHatch::s_pClass);
    TestHatch::s_pClass = nullptr;
    HxDbBaseHatchPE::rxUninit();
    m_pModule->uninitApp();
    m_pModule->deleteModule();
  }
  std::string exportWith(int solidMode, int hatchMode, const std::string& name)
  {
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_flags = 0;
    params.m_solidHatchMode = solidMode;
    params.m_hatchMode = hatchMode;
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
  bool image;
  // Blue at: the square's corner, the circle's centre, the bulge, the text box.
  bool corner, circle, bulge, textBox;
};

class PdfExportHatchCases : public PdfExportHatch, public ::testing::WithParamInterface<HatchCase>
{
};

TEST_P(PdfExportHatchCases, HatchGoesOutByItsMode)
{
  const HatchCase& c = GetParam();
  m_hatch.m_solid = c.solid;
  m_hatch.m_withLoops = c.withLoops;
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
}

INSTANTIATE_TEST_SUITE_P(
  Modes, PdfExportHatchCases,
  ::testing::Values(
    // Paths from the loops: the bulge is filled, the circle is a hole, the text box is not.
    HatchCase{"paths", 2, 0, true, true, false, true, false, true, true},
    HatchCase{"paths-changing-update", 3, 0, true, true, false, true, false, true, true},
    // A hatch without loops drawn as paths writes nothing, not even its shell.
    HatchCase{"paths-no-loops", 2, 0, true, false, false, false, false, false, false},
    // A picture of the shell, with a transparent background.
    HatchCase{"solid-image", 0, 0, true, true, true, true, true, false, true},
    HatchCase{"pattern-image", 2, 0, false, true, true, true, true, false, true},
    // Plain geometry: the shell filled.
    HatchCase{"solid-geometry", 1, 0, true, true, false, true, true, false, true},
    HatchCase{"pattern-geometry", 2, 1, false, true, false, true, true, false, true}),
  [](const ::testing::TestParamInfo<HatchCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name)
      if (ch == '-')
        ch = '_';
    return name;
  });
} // namespace
