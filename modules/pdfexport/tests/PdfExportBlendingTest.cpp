// Colour merging of overlapping drawing when transparency is exported: opaque drawing
// darkens what lies below unless its draw flags turn merging off, directly and through the
// cache alike. Fully transparent drawing leaves nothing, with transparency exported or not.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "export/PDF2dExportView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
// A red square and a blue one over its upper right corner; the blue one may cover instead
// of merging.
class OverlappingSquares : public HxGiDrawable
{
public:
  bool m_blueCovers = false;
  uint8_t m_blueAlpha = 255;

  // Red covers -50 to 10 in both directions and blue -10 to 50, so they share the square from -10
  // to 10. Red comes first because merging and covering depend on what already lies below.
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    square(pWd, -50.0, HxCmEntityColor(255, 0, 0), 0);
    pWd->subEntityTraits().setTransparency(m_blueAlpha);
    square(pWd, -10.0, HxCmEntityColor(0, 0, 255), m_blueCovers ? PDF2dExportView::kDrawNoColorMerge : 0);
    // The red square sets no transparency of its own, so the value is put back to opaque rather
    // than left for whatever is drawn next with these traits.
    pWd->subEntityTraits().setTransparency(255);
  }

private:
  static void square(HxGiWorldDraw* pWd, double corner, const HxCmEntityColor& color, uint32_t drawFlags)
  {
    pWd->subEntityTraits().setTrueColor(color);
    // Set on every call, also to 0, so that the flag of one square does not carry over to the
    // next.
    pWd->subEntityTraits().setDrawFlags(drawFlags);
    const HxGePoint3d points[] = {
        {corner, corner, 0}, {corner + 60, corner, 0}, {corner + 60, corner + 60, 0}, {corner, corner + 60, 0}};
    // A face list gives the number of corners followed by their indices, hence five entries for
    // one quadrilateral.
    const int faces[] = {4, 0, 1, 2, 3};
    pWd->geometry().shell(4, points, 5, faces);
  }
};

// Sets up a sheet whose view is 200 units wide and high and shows the two squares. The drawing
// holds a pointer to m_squares, so a test can change its fields between exports. Seen as fractions
// of the page, 0.35 is -30 (red only), 0.5 is 0 (the overlap) and 0.65 is 30 (blue only).
class ColorMerging : public ModuleTest
{
protected:
  OverlappingSquares m_squares;

  ColorMerging()
  {
    addSquareSheet();
    m_pDrawing->m_drawables = {&m_squares};
    m_pDrawing->m_viewWidth = m_pDrawing->m_viewHeight = 200.0;
  }

  // Takes fractions of the page with y pointing up, while pixel rows count from the top, hence 1 -
  // y. Keep x below 1 and y above 0: at the limits the index equals the width or height, one past
  // the last pixel.
  static std::array<int, 3> at(const PdfTest::RenderedPixels& page, double x, double y)
  {
    return page.at(int(x * page.width), int((1.0 - y) * page.height));
  }
  // Allows a difference of 3 in each channel, which absorbs rounding in blending and rendering but
  // still tells the expected colours apart.
  static bool near(std::array<int, 3> c, std::array<int, 3> expected)
  {
    for (int i = 0; i < 3; ++i)
      if (std::abs(c[i] - expected[i]) > 3)
        return false;
    return true;
  }
};
} // namespace

TEST_F(ColorMerging, OverlapsDarkenUnlessTheDrawFlagsTurnMergingOff)
{
  struct Case
  {
    bool blueCovers;
    std::array<int, 3> overlap;
  };
  // Darkening red with blue leaves black; covering leaves blue.
  for (const Case& c : {Case{false, {0, 0, 0}}, Case{true, {0, 0, 255}}}) {
    // Darkening keeps the smaller value of each channel: red (255, 0, 0) and blue (0, 0, 255) give
    // (0, 0, 0).
    m_squares.m_blueCovers = c.blueCovers;
    // The two exports use different file names because both files are compared and rendered
    // afterwards.
    const std::string direct = exportSquareSheet("merge-direct.pdf", kTransparency, false);
    const std::string cached = exportSquareSheet("merge-cached.pdf", kTransparency, true);
    ASSERT_FALSE(direct.empty() || cached.empty());
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(direct, &report)) << report;
    EXPECT_EQ(stableObjects(cached), stableObjects(direct)) << c.blueCovers;
    for (const std::string& path : {direct, cached}) {
      const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
      EXPECT_TRUE(near(at(page, 0.35, 0.35), {255, 0, 0})) << path;
      EXPECT_TRUE(near(at(page, 0.65, 0.65), {0, 0, 255})) << path;
      const std::array<int, 3> overlap = at(page, 0.5, 0.5);
      EXPECT_TRUE(near(overlap, c.overlap))
          << path << " covers " << c.blueCovers << ": " << overlap[0] << "," << overlap[1] << "," << overlap[2];
    }
  }
}

TEST_F(ColorMerging, FullyTransparentDrawingLeavesNothing)
{
  m_squares.m_blueAlpha = 0;
  // Without the transparency flag, an alpha of 0 must not fall back to opaque drawing, so both
  // settings expect the same pixels.
  for (const uint32_t flags : {0u, uint32_t(kTransparency)})
    for (const bool useGsCache : {false, true}) {
      const std::string path = exportSquareSheet("transparent-square.pdf", flags, useGsCache);
      ASSERT_FALSE(path.empty());
      std::string report;
      EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
      const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
      const auto where = [&] { return "flags " + std::to_string(flags) + ", cache " + std::to_string(useGsCache); };
      EXPECT_TRUE(near(at(page, 0.35, 0.35), {255, 0, 0})) << where();
      EXPECT_TRUE(near(at(page, 0.5, 0.5), {255, 0, 0})) << where() << ": the red square shows through";
      EXPECT_TRUE(near(at(page, 0.65, 0.65), {255, 255, 255})) << where() << ": no blue square";
    }
}

TEST_F(ColorMerging, AViewThatDoesNotPlotTransparencyDrawsOpaque)
{
  m_squares.m_blueAlpha = 128;
  struct Case
  {
    bool plotTransparency;
    std::array<int, 3> blueOnWhite, overlap;
  };
  // Half see-through blue shows white and red through it; opaque blue darkens red to black.
  for (const Case& c : {Case{true, {127, 127, 255}, {127, 0, 128}}, Case{false, {0, 0, 255}, {0, 0, 0}}}) {
    m_pDrawing->m_plotTransparency = c.plotTransparency;
    for (const bool useGsCache : {false, true}) {
      const std::string path = exportSquareSheet("plot-transparency.pdf", kTransparency, useGsCache);
      ASSERT_FALSE(path.empty());
      const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
      const auto where = [&] {
        return "plot transparency " + std::to_string(c.plotTransparency) + ", cache " + std::to_string(useGsCache);
      };
      const std::array<int, 3> blue = at(page, 0.65, 0.65), overlap = at(page, 0.5, 0.5);
      EXPECT_TRUE(near(blue, c.blueOnWhite)) << where() << ": " << blue[0] << "," << blue[1] << "," << blue[2];
      EXPECT_TRUE(near(overlap, c.overlap)) << where() << ": " << overlap[0] << "," << overlap[1] << "," << overlap[2];
      EXPECT_TRUE(near(at(page, 0.35, 0.35), {255, 0, 0})) << where();
    }
  }
}
