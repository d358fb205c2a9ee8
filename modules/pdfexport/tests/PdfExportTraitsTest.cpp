// Traits of drawn geometry that reach the page: line ends and joins from the drawing
// context, faces shaded between their corners' colours, and areas filled in a secondary
// colour inside an outline in the main one.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "gi/HxGiPrimitiveData.h"

#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
class ShadedAndFilledSquares : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    HxGiSubEntityTraits& traits = pWd->subEntityTraits();
    traits.setFillType(HxGiSubEntityTraits::kHxFillAlways);
    const int faces[] = {4, 0, 1, 2, 3};
    // Red, green, blue and white corners.
    const HxGePoint3d shaded[] = {{-80, -80, 0}, {-20, -80, 0}, {-20, -20, 0}, {-80, -20, 0}};
    const HxCmEntityColor corners[] = {HxCmEntityColor(255, 0, 0), HxCmEntityColor(0, 255, 0),
                                       HxCmEntityColor(0, 0, 255), HxCmEntityColor(255, 255, 255)};
    HxGiVertexData vertexData;
    vertexData.setTrueColors(corners);
    traits.setTrueColor(HxCmEntityColor(0, 0, 0));
    pWd->geometry().shell(4, shaded, 5, faces, nullptr, nullptr, &vertexData);
    // Yellow inside a blue outline.
    const HxGePoint3d filled[] = {{20, 20, 0}, {80, 20, 0}, {80, 80, 0}, {20, 80, 0}};
    traits.setTrueColor(HxCmEntityColor(0, 0, 255));
    traits.setSecondaryColor(HxCmEntityColor(255, 255, 0));
    traits.setDrawFlags(HxGiSubEntityTraits::kDrawSecondaryFill);
    traits.setLineWeight(2.0);
    pWd->geometry().shell(4, filled, 5, faces);
    traits.setDrawFlags(0);
  }
};

class GeometryTraits : public ModuleTest
{
protected:
  ShadedAndFilledSquares m_squares;

  GeometryTraits()
  {
    addSquareSheet();
    m_pDrawing->m_drawables = {&m_squares};
    m_pDrawing->m_viewWidth = m_pDrawing->m_viewHeight = 200.0;
  }
  static std::array<int, 3> at(const PdfTest::RenderedPixels& page, double x, double y)
  {
    return page.at(int(x * page.width), int((1.0 - y) * page.height));
  }
};
} // namespace

TEST_F(GeometryTraits, CornersShadeAFaceAndASecondaryColourFillsInsideTheOutline)
{
  // Through the graphics cache the sheet is the same.
  const std::string cached = exportSquareSheet("traits-cached.pdf", kZoomToExtents, true);
  ASSERT_FALSE(cached.empty());
  const std::string path = exportSquareSheet("traits.pdf", kZoomToExtents, false);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(stableObjects(cached), stableObjects(path));
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const std::string objects = PdfTest::objectsText(path);
  EXPECT_NE(objects.find("/ShadingType 4"), std::string::npos);
  // Round ends and joins by default.
  EXPECT_NE(objects.find("1 J\n"), std::string::npos);
  EXPECT_NE(objects.find("1 j\n"), std::string::npos);

  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  ASSERT_GT(page.width, 100);
  // The shaded square runs from 0.1 to 0.4 of the sheet: red near its lower left corner,
  // blue near its upper right one.
  const auto nearRed = at(page, 0.12, 0.12), nearBlue = at(page, 0.38, 0.38);
  EXPECT_GT(nearRed[0], 180);
  EXPECT_LT(nearRed[2], 90);
  EXPECT_GT(nearBlue[2], 180);
  EXPECT_LT(nearBlue[0], 90);
  // The filled square (0.6 to 0.9) is yellow inside, its outline blue.
  const auto inside = at(page, 0.75, 0.75);
  EXPECT_GT(inside[0], 200);
  EXPECT_GT(inside[1], 200);
  EXPECT_LT(inside[2], 60);
  const auto edge = at(page, 0.6, 0.75);
  EXPECT_GT(edge[2], 150);
  EXPECT_LT(edge[1], 150);
}

namespace {
// A red line, then lines in no colour and in a colour index, each after the other.
class LinesInChangingColours : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    HxGiSubEntityTraits& traits = pWd->subEntityTraits();
    const HxGePoint3d first[] = {{20, 20, 0}, {180, 20, 0}};
    const HxGePoint3d second[] = {{20, 100, 0}, {180, 100, 0}};
    traits.setTrueColor(HxCmEntityColor(255, 0, 0));
    pWd->geometry().polyline(2, first);
    traits.setTrueColor(HxCmEntityColor(uint32_t(HxCmEntityColor::kNone) << 24));
    pWd->geometry().polyline(2, second);
  }
};

class ColourlessTraits : public ModuleTest
{
protected:
  LinesInChangingColours m_lines;

  ColourlessTraits()
  {
    addSquareSheet();
    m_pDrawing->m_drawables = {&m_lines};
    m_pDrawing->m_viewWidth = m_pDrawing->m_viewHeight = 200.0;
  }
};
} // namespace

TEST_F(ColourlessTraits, ALineInNoColourKeepsTheColourInForceWithOrWithoutTheCache)
{
  for (bool cache : {false, true}) {
    const std::string path = exportSquareSheet(cache ? "colourless-cached.pdf" : "colourless.pdf", 0, cache);
    ASSERT_FALSE(path.empty());
    const std::string objects = PdfTest::objectsText(path);
    // Both lines are stroked red; nothing turns the pen black in between.
    EXPECT_NE(objects.find("1 0 0 RG\n"), std::string::npos) << "cache " << cache;
    EXPECT_EQ(objects.find("0 0 0 RG\n"), std::string::npos) << "cache " << cache;
  }
}

namespace {
// A square filled in colour index 1, or outlined in index 7 and filled in index 1 as its
// secondary colour.
class IndexedSquare : public HxGiDrawable
{
public:
  bool m_secondaryFill = false;

  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    HxGiSubEntityTraits& traits = pWd->subEntityTraits();
    traits.setFillType(HxGiSubEntityTraits::kHxFillAlways);
    traits.setTrueColor(HxCmEntityColor::byIndex(m_secondaryFill ? 7 : 1));
    traits.setSecondaryColor(HxCmEntityColor::byIndex(1));
    traits.setDrawFlags(m_secondaryFill ? uint32_t(HxGiSubEntityTraits::kDrawSecondaryFill) : 0);
    const HxGePoint3d points[] = {{-60, -60, 0}, {60, -60, 0}, {60, 60, 0}, {-60, 60, 0}};
    const int faces[] = {4, 0, 1, 2, 3};
    pWd->geometry().shell(4, points, 5, faces);
    traits.setDrawFlags(0);
  }
};

class PlotStyles : public GeometryTraits
{
protected:
  IndexedSquare m_square;
  PlotStyles() { m_pDrawing->m_drawables = {&m_square}; }
};
} // namespace

TEST_F(PlotStyles, APlotByPlotStyleDrawsInTheStylesColour)
{
  struct Case
  {
    bool plotting;
    HxGiDefaultContext::PStyleType type;
    HxCmEntityColor plotColor;
    std::array<int, 3> expected;
  };
  const HxCmEntityColor blue(0, 0, 255);
  // Only a plot by plot style changes the colour: to the style's true colour or index.
  for (const Case& c : {Case{false, HxGiDefaultContext::kPsByColor, blue, {255, 0, 0}},
                        Case{true, HxGiDefaultContext::kPsNone, blue, {255, 0, 0}},
                        Case{true, HxGiDefaultContext::kPsByColor, blue, {0, 0, 255}},
                        Case{true, HxGiDefaultContext::kPsByColor, HxCmEntityColor::byIndex(3), {0, 255, 0}}}) {
    m_pDrawing->m_plotGeneration = c.plotting;
    m_pDrawing->m_plotStyleType = c.type;
    m_pDrawing->m_plotColors = {{1, c.plotColor}};
    for (const bool secondaryFill : {false, true})
      for (const bool useGsCache : {false, true}) {
        m_square.m_secondaryFill = secondaryFill;
        const std::string path = exportSquareSheet("plot-style.pdf", 0, useGsCache);
        ASSERT_FALSE(path.empty());
        const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
        const std::array<int, 3> inside = at(page, 0.5, 0.5);
        for (int i = 0; i < 3; ++i)
          EXPECT_NEAR(inside[i], c.expected[i], 3) << "plotting " << c.plotting << ", type " << c.type << ", secondary "
                                                   << secondaryFill << ", cache " << useGsCache << ", channel " << i;
      }
  }
}
