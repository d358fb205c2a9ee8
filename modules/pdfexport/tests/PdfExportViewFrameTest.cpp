// The frame of a view's vectorization: what its viewport keeps, read back from the file.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "export/PdfExportClipStatus.h"
#include "export/TextOnlyGeometry.h"
#include "gi/HxGiLineweightOverride.h"
#include "gi/HxGiRasterImage.h"
#include "pdfexport/PdfExportModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Words : public HxGiDrawable
{
public:
  struct Word
  {
    HxGePoint3d at;
    const wchar_t* text;
  };
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    HxGiTextStyle style;
    style.fontFile = kFont;
    style.height = 8.0;
    for (const Word& word : m_words)
      pWd->geometry().text(word.at, {1, 0, 0}, {0, 1, 0}, word.text, style);
  }
  std::vector<Word> m_words;
};

using PdfExportViewFrame = ModuleTest;

TEST_F(PdfExportViewFrame, WordsWhollyOutsideTheirViewportAreNotWrittenAndThoseItCutsAre)
{
  addSquareSheet();
  // The viewport takes the sheet's left half and shows the field x 0 to 100 over it.
  Words words;
  words.m_words = {{{10, 100, 0}, L"INSIDE"}, {{96, 60, 0}, L"ACROSS"}, {{150, 100, 0}, L"BEYOND"}};
  TestViewport viewport;
  viewport.maxX = 0.5;
  viewport.center = {50, 100, 0};
  viewport.width = 100;
  viewport.height = 200;
  viewport.drawables = {&words};
  m_pDrawing->m_viewports.push_back(viewport);
  for (const bool cache : {false, true}) {
    const std::string path =
        exportSquareSheet(cache ? "viewport-words-cached.pdf" : "viewport-words.pdf", kFontEmbedding, cache);
    ASSERT_FALSE(path.empty());
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    const std::string text = PdfTest::run("pdftotext '" + path + "' -").output;
    EXPECT_NE(text.find("INSIDE"), std::string::npos) << text;
    EXPECT_NE(text.find("ACR"), std::string::npos) << "a word the viewport's edge cuts is written: " << text;
    EXPECT_EQ(text.find("BEYOND"), std::string::npos) << "cache " << cache << ": " << text;
  }
}

namespace {
// The x of every point that a path of the content moves or draws to at height y, give or
// take a device unit.
std::vector<double> pathXsAt(const std::string& content, double y)
{
  std::vector<double> xs;
  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    double px = 0.0, py = 0.0;
    std::string op;
    if (words >> px >> py >> op && (op == "m" || op == "l") && std::fabs(py - y) <= 1.0)
      xs.push_back(px);
  }
  return xs;
}
} // namespace

TEST_F(PdfExportViewFrame, AViewsFrontAndBackClipsCutWhatLiesBeyondThemInDepth)
{
  addSquareSheet();
  // A line rising from 10 behind the centre to 10 in front of it across the field, and a
  // level one behind the back clip.
  Sketch sketch([](HxGiWorldDraw* pWd) {
    const HxGePoint3d rising[] = {{20, 100, -10}, {180, 100, 10}};
    pWd->geometry().polyline(2, rising);
    const HxGePoint3d behind[] = {{20, 50, -5}, {180, 50, -5}};
    pWd->geometry().polyline(2, behind);
  });
  TestViewport viewport;
  viewport.center = {100, 100, 0};
  viewport.width = viewport.height = 200;
  viewport.drawables = {&sketch};
  m_pDrawing->m_viewports.push_back(viewport);
  for (const bool cache : {false, true}) {
    SCOPED_TRACE(cache ? "cached" : "direct");
    m_pDrawing->m_viewports[0].frontClipped = m_pDrawing->m_viewports[0].backClipped = false;
    const std::string whole = PdfTest::objectsText(exportSquareSheet("depth-unclipped.pdf", 0, cache));
    // The sheet's device height is twice the level of the rising line.
    std::vector<double> ends;
    double deviceY = 0.0;
    for (std::istringstream lines(whole); ends.size() < 2;) {
      std::string line;
      if (!std::getline(lines, line))
        break;
      std::istringstream words(line);
      double px = 0.0, py = 0.0;
      std::string op;
      if (words >> px >> py >> op && op == "m" && px > 1.0) {
        deviceY = py;
        ends = pathXsAt(whole, py);
      }
    }
    ASSERT_EQ(ends.size(), 2u) << whole;
    const double x0 = std::min(ends[0], ends[1]), x1 = std::max(ends[0], ends[1]);

    m_pDrawing->m_viewports[0].frontClipped = m_pDrawing->m_viewports[0].backClipped = true;
    m_pDrawing->m_viewports[0].frontClip = 2.0;
    m_pDrawing->m_viewports[0].backClip = -2.0;
    const std::string path = exportSquareSheet("depth-clipped.pdf", 0, cache);
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    const std::string clipped = PdfTest::objectsText(path);
    // Depth runs from -10 to 10 along the line: -2 to 2 is its part from 0.4 to 0.6.
    std::vector<double> kept = pathXsAt(clipped, deviceY);
    ASSERT_EQ(kept.size(), 2u) << clipped;
    std::sort(kept.begin(), kept.end());
    EXPECT_NEAR(kept[0], x0 + 0.4 * (x1 - x0), 2.0);
    EXPECT_NEAR(kept[1], x0 + 0.6 * (x1 - x0), 2.0);
    // The level line lies behind the back clip: nothing of it is drawn.
    EXPECT_TRUE(pathXsAt(clipped, deviceY / 2.0).empty()) << clipped;
    EXPECT_EQ(pathXsAt(whole, deviceY / 2.0).size(), 2u) << whole;

    // Only the front clip: the level line stays, the rising one ends at depth 2.
    m_pDrawing->m_viewports[0].backClipped = false;
    const std::string front = PdfTest::objectsText(exportSquareSheet("depth-front.pdf", 0, cache));
    kept = pathXsAt(front, deviceY);
    ASSERT_EQ(kept.size(), 2u) << front;
    std::sort(kept.begin(), kept.end());
    EXPECT_NEAR(kept[0], x0, 2.0);
    EXPECT_NEAR(kept[1], x0 + 0.6 * (x1 - x0), 2.0);
    EXPECT_EQ(pathXsAt(front, deviceY / 2.0).size(), 2u) << front;
  }
}

namespace {
// The pixel widths of the images a file holds, in file order.
std::vector<int> imageWidths(const std::string& objects)
{
  std::vector<int> widths;
  for (size_t at = objects.find("/Subtype /Image"); at != std::string::npos;
       at = objects.find("/Subtype /Image", at + 1)) {
    const size_t start = objects.rfind("<<", at), end = objects.find(">>", at);
    const std::string dictionary = objects.substr(start, end - start);
    const size_t width = dictionary.find("/Width ");
    if (width != std::string::npos)
      widths.push_back(std::stoi(dictionary.substr(width + 7)));
  }
  return widths;
}
} // namespace

TEST_F(PdfExportViewFrame, AnImageIsCroppedToTheViewportItIsDrawnIn)
{
  addSquareSheet();
  // A picture one drawing unit a pixel from x 0 to 200; the viewport takes the sheet's left
  // half and shows x 0 to 100 of it, so the sheet's right half shows nothing of the picture.
  HxGiRasterImageRGB picture(200, 20);
  for (unsigned y = 0; y < 20; ++y)
    for (unsigned x = 0; x < 200; ++x)
      picture.setPixel(x, y, uint8_t(x), 0, uint8_t(255 - x));
  Sketch sketch([&picture](HxGiWorldDraw* pWd) {
    pWd->geometry().rasterImage({0, 90, 0}, {1, 0, 0}, {0, 1, 0}, &picture);
  });
  TestViewport viewport;
  viewport.maxX = 0.5;
  viewport.center = {50, 100, 0};
  viewport.width = 100;
  viewport.height = 200;
  viewport.drawables = {&sketch};
  m_pDrawing->m_viewports.push_back(viewport);
  for (const bool cache : {false, true}) {
    SCOPED_TRACE(cache ? "cached" : "direct");
    const std::string path = exportSquareSheet("viewport-image.pdf", 0, cache);
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    const std::string objects = PdfTest::objectsText(path);
    const std::vector<int> widths = imageWidths(objects);
    ASSERT_EQ(widths.size(), 1u) << objects;
    // The columns the viewport shows, with at most a partly shown one at each edge.
    EXPECT_GE(widths[0], 100);
    EXPECT_LE(widths[0], 102);
  }
}

TEST(ViewFrame, RoundingToLongIsHalfAwayFromZeroAndHeldAtTheEnds)
{
  const struct
  {
    double value;
    int64_t rounded;
  } cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {2.4999, 2},
      {-0.4, 0},
      {1e30, std::numeric_limits<int64_t>::max()},
      {-1e30, std::numeric_limits<int64_t>::min()},
      {9.223372036854775807e18, std::numeric_limits<int64_t>::max()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HxSafeRoundToLong(c.value), c.rounded) << c.value;
}

} // namespace

namespace {
// A quarter of an ellipse drawn 2 units wide, then a line.
class WideArc : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
    pWd->subEntityTraits().setLineWeight(2.0);
    pWd->geometry().ellipArc({100, 100, 0}, {60, 0, 0}, {0, 30, 0}, 0.0, 1.5707963267948966);
    const HxGePoint3d line[] = {{20, 20, 0}, {180, 20, 0}};
    pWd->geometry().polyline(2, line);
  }
};
} // namespace

TEST_F(PdfExportViewFrame, APlottingContextDrawsArcsWithButtEndsAtTheirWidthAndGivesTheEndsBack)
{
  addSquareSheet();
  WideArc arc;
  m_pDrawing->m_drawables = {&arc};
  m_pDrawing->m_viewCenter = {100, 100, 0};
  m_pDrawing->m_viewWidth = m_pDrawing->m_viewHeight = 200;
  for (const bool plotting : {false, true}) {
    SCOPED_TRACE(plotting ? "plotting" : "not plotting");
    m_pDrawing->m_plotGeneration = plotting;
    const std::string path = exportSquareSheet(plotting ? "plotted-arc.pdf" : "drawn-arc.pdf", 0, false);
    ASSERT_FALSE(path.empty());
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    const std::string content = PdfTest::objectsText(path);
    const size_t curve = content.find(" c\n");
    ASSERT_NE(curve, std::string::npos) << content;
    const std::string before = content.substr(0, curve), after = content.substr(curve);
    EXPECT_EQ(before.find("0 J\n") != std::string::npos, plotting) << before;
    // The context's round ends come back for the line after the arc.
    EXPECT_EQ(after.find("1 J\n") != std::string::npos, plotting) << after;
  }
}

namespace {
// A line, or a quarter of an ellipse, drawn with a lineweight of its own.
class WeightedLine : public HxGiDrawable
{
public:
  explicit WeightedLine(double weight, bool arc = false) : m_weight(weight), m_arc(arc) {}
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
    pWd->subEntityTraits().setLineWeight(m_weight);
    const HxGePoint3d line[] = {{20, 20, 0}, {180, 20, 0}};
    if (m_arc)
      pWd->geometry().ellipArc({100, 100, 0}, {60, 0, 0}, {0, 30, 0}, 0.0, 1.5707963267948966);
    else
      pWd->geometry().polyline(2, line);
  }
  double m_weight;
  bool m_arc;
};

// The widths of the strokes of a file's content, in the order they are set.
std::vector<std::string> strokeWidths(const std::string& content)
{
  std::vector<std::string> widths;
  std::istringstream lines(content);
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 2 && line.compare(line.size() - 2, 2, " w") == 0)
      widths.push_back(line.substr(0, line.size() - 2));
  return widths;
}
} // namespace

TEST_F(PdfExportViewFrame, ALayoutThatScalesLineweightsPrintsThemAtTheirSizeInHundredthsOfAMillimetre)
{
  addSquareSheet();
  // 0.5 mm at 600 dpi is 11.8 device units, written whole; the view's zoom plays no part.
  WeightedLine line(50.0);
  m_pDrawing->m_drawables = {&line};
  m_pDrawing->m_viewCenter = {100, 100, 0};
  const struct
  {
    bool scaled;
    double viewWidth;
    uint32_t flags;
    const char* width;
  } cases[] = {
      {true, 200.0, kZoomToExtents, "12"},
      {true, 400.0, kZoomToExtents, "12"},
      {true, 200.0, 0, "12"},
      // Without the layout's say a weight is in drawing units and scales with the view.
      {false, 200.0, kZoomToExtents, nullptr},
      {false, 200.0, 0, nullptr},
  };
  for (const auto& c : cases) {
    for (const bool cache : {false, true}) {
      SCOPED_TRACE(std::string(c.scaled ? "scaled " : "unscaled ") + std::to_string(c.viewWidth) + " flags " +
                   std::to_string(c.flags) + (cache ? " cached" : ""));
      m_pDrawing->m_layouts[0]->m_scaleLineweights = c.scaled;
      m_pDrawing->m_viewWidth = m_pDrawing->m_viewHeight = c.viewWidth;
      const std::string path = exportSquareSheet("lineweight.pdf", c.flags, cache);
      ASSERT_FALSE(path.empty());
      const std::vector<std::string> widths = strokeWidths(PdfTest::objectsText(path));
      ASSERT_FALSE(widths.empty());
      if (c.width) {
        EXPECT_EQ(widths.back(), c.width);
      } else {
        // 50 drawing units over a view of 200 on a page of 200 mm: far wider than 0.5 mm.
        EXPECT_GT(std::stod(widths.back()), 1000.0) << widths.back();
      }
    }
  }
  // A plotting context draws arcs at their width through its plot generator: the same width.
  WeightedLine arc(50.0, true);
  m_pDrawing->m_drawables = {&arc};
  m_pDrawing->m_plotGeneration = true;
  m_pDrawing->m_layouts[0]->m_scaleLineweights = true;
  m_pDrawing->m_viewWidth = m_pDrawing->m_viewHeight = 200.0;
  const std::string path = exportSquareSheet("lineweight-plotted-arc.pdf", kZoomToExtents, false);
  ASSERT_FALSE(path.empty());
  const std::string content = PdfTest::objectsText(path);
  ASSERT_NE(content.find(" c\n"), std::string::npos) << content;
  const std::vector<std::string> widths = strokeWidths(content);
  EXPECT_NE(std::find(widths.begin(), widths.end(), "12"), widths.end()) << content;
  for (const std::string& width : widths)
    EXPECT_LE(std::stod(width), 12.0) << content;
}

namespace {
// Lines 0.5 mm wide at three heights: the first under a lineweight override of the factor,
// the second after it is popped; the third drawable leaves its override pushed.
class OverriddenLines : public HxGiDrawable
{
public:
  OverriddenLines(double scale, double y, bool pop) : m_scale(scale), m_y(y), m_pop(pop) {}
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
    pWd->subEntityTraits().setLineWeight(50.0);
    pWd->geometry().pushLineweightOverride(HxGiLineweightOverride{m_scale});
    const HxGePoint3d line[] = {{20, m_y, 0}, {180, m_y, 0}};
    pWd->geometry().polyline(2, line);
    if (!m_pop)
      return;
    pWd->geometry().popLineweightOverride();
    const HxGePoint3d after[] = {{20, m_y + 10, 0}, {180, m_y + 10, 0}};
    pWd->geometry().polyline(2, after);
  }

private:
  double m_scale, m_y;
  bool m_pop;
};
} // namespace

TEST_F(PdfExportViewFrame, LineweightOverridesAndTablesGiveTheWidthsOnThePage)
{
  addSquareSheet();
  m_pDrawing->m_viewCenter = {100, 100, 0};
  m_pDrawing->m_viewWidth = m_pDrawing->m_viewHeight = 200.0;
  m_pDrawing->m_layouts[0]->m_scaleLineweights = true;
  std::vector<std::uint8_t> table;
  for (std::uint8_t i = 0; i < 24; ++i)
    table.push_back(std::uint8_t(30 + i));
  const struct
  {
    double scale;
    std::vector<std::uint8_t> table;
    // The widths set, in order: under the override, after its pop, then the line of the
    // drawable that left its override pushed, under it, and a plain line after that.
    std::vector<std::string> widths;
  } cases[] = {
      // 0.5 mm at 600 dpi is 11.8 device units.
      {2.0, {}, {"24", "12", "24", "12"}},
      {0.5, {}, {"6", "12", "6", "12"}},
      {0.0, {}, {"0", "12", "0", "12"}},
      // By the table (50 is its twelfth weight), whatever the layout's scale.
      {2.0, table, {"82", "41", "82", "41"}},
  };
  WeightedLine plain(50.0);
  for (const auto& c : cases) {
    const OverriddenLines popping(c.scale, 20, true), leftPushed(c.scale, 60, false);
    m_pDrawing->m_drawables = {&popping, &leftPushed, &plain};
    m_pDrawing->m_lineweightEnum = c.table;
    for (const bool cache : {false, true}) {
      SCOPED_TRACE(std::to_string(c.scale) + (c.table.empty() ? "" : " by table") + (cache ? " cached" : ""));
      const std::string path = exportSquareSheet("lineweight-override.pdf", kZoomToExtents, cache);
      ASSERT_FALSE(path.empty());
      std::vector<std::string> widths = strokeWidths(PdfTest::objectsText(path));
      widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
      // The thinnest width at the start may be the content's own, never set.
      std::vector<std::string> expected = c.widths;
      for (std::vector<std::string>* list : {&widths, &expected})
        if (!list->empty() && list->front() == "0")
          list->erase(list->begin());
      EXPECT_EQ(widths, expected);
    }
  }
}

namespace {
class CountingSink : public HxGiEmptyGeometry
{
public:
  void polylineProc(int, const HxGePoint3d*, const HxGeVector3d*, const HxGeVector3d*, int64_t) override { ++lines; }
  void textProc(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxString& text,
                const HxGiTextStyle&) override
  {
    words += text.length();
  }
  int lines = 0;
  int words = 0;
};
} // namespace

TEST(ViewFrame, TheTextOnlyGeometryLetsTextThroughAndNothingElse)
{
  CountingSink page;
  TextOnlyGeometry textOnly(page);
  const HxGePoint3d line[] = {{0, 0, 0}, {1, 1, 0}};
  textOnly.polylineProc(2, line, nullptr, nullptr, -1);
  textOnly.polygonProc(2, line, nullptr, nullptr);
  textOnly.textProc(HxGePoint3d(), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 1, 0), HxString(L"ROOM"), HxGiTextStyle());
  EXPECT_EQ(page.lines, 0);
  EXPECT_EQ(page.words, 4);
}

namespace {
class SymbolWords : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    HxGiTextStyle style;
    style.fontFile = HxString(m_font.c_str());
    style.height = 30.0;
    pWd->geometry().text({20, 100, 0}, {1, 0, 0}, {0, 1, 0}, L"HHHH", style);
  }
  std::string m_font;
};
} // namespace

TEST_F(PdfExportViewFrame, TextInASymbolFontGoesOutInASimpleTrueTypeFont)
{
  addSquareSheet();
  SymbolWords words;
  words.m_font = PdfTest::symbolFontCopy(kFont, "symbol-words.ttf");
  TestViewport viewport;
  viewport.center = {100, 100, 0};
  viewport.width = viewport.height = 200;
  viewport.drawables = {&words};
  m_pDrawing->m_viewports.push_back(viewport);
  const std::string path = exportSquareSheet("symbol-font.pdf", kFontEmbedding, false);
  ASSERT_FALSE(path.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const std::string fonts = PdfTest::run("pdffonts '" + path + "'").output;
  EXPECT_NE(fonts.find(" TrueType "), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("CID TrueType"), std::string::npos) << fonts;
  EXPECT_NE(PdfTest::objectsText(path).find("(HHHH) Tj"), std::string::npos) << "one byte a character";
  // Its glyphs are drawn: the words darken the page where they stand.
  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(path, 50);
  ASSERT_GT(page.width, 100);
  int dark = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      dark += page.at(x, y)[0] < 128;
  EXPECT_GT(dark, 50);
}
