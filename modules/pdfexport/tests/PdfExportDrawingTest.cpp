// A drawing exported whole: what qpdf and poppler's tools find in the file, and pixels
// of the rendered page where the drawing put them.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"
#include "ShapeFontBytes.h"

#include "dbroot/HxDbBaseDatabasePE.h"
#include "dbroot/HxDbEntityHyperlinkPE.h"

#include "gi/HxGiRasterImage.h"
#include "kit/HxRxObjectImpl.h"
#include "export/DbLayout2Page.h"
#include "export/PDF2dExportView.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PdfType3Optimizer.h"
#include "pdfexport/PdfExportModule.h"
#include "pdftoolkit/PdfException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
// The tests that draw TrueType text read this font from the machine, so it must be installed at
// exactly this path.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The parentheses matter: a PDF literal string has to escape them, so the first test looks for
// "A\(1\)" in the written link.
const char* const kLink = "https://example.com/plans?sheet=A(1)";

// A stroke font of two letters, 8 units high: "L" and a box "O", each 6 units wide.
std::string strokeFontFile()
{
  const std::string l = {char(0x8C), char(0x60), char(0x02), char(0x20)};
  const std::string o = {char(0x80 | 0x04), char(0x60), char(0x8C), char(0x68), char(0x02), char(0x80)};
  return PdfTest::writeFile(
      "letters.shx", shapeFontBytes({{'L', std::string(1, char(0x02)) + char(0x84) + char(0x01) + l}, {'O', o}}, 8));
}

// A drawable whose class tells its hyperlink.
class LinkedDrawable : public HxGiDrawable
{
public:
  // One class object serves every LinkedDrawable and whatever derives from it. The fixture creates
  // it and deletes it again. Outside a fixture it is null, and isA() then falls back to the plain
  // drawable class.
  static HxRxClass* s_pClass;
  // The exporter finds the hyperlink extension through the class a drawable reports, so TextLine,
  // TwoLabels and the other derived types need no class of their own to be asked for a link.
  HxRxClass* isA() const override { return s_pClass ? s_pClass : HxGiDrawable::isA(); }
  HxDbHyperlink m_link;
};
HxRxClass* LinkedDrawable::s_pClass = nullptr;

class TestHyperlinkPE : public HxDbEntityHyperlinkPE
{
public:
  std::vector<HxDbHyperlink> getHyperlinkCollection(const HxGiDrawable* p, bool, bool) const override
  {
    // The cast is unchecked. It holds because the extension is added only to s_pClass, and only a
    // LinkedDrawable reports that class; adding the extension to another class would break it.
    const HxDbHyperlink& link = static_cast<const LinkedDrawable*>(p)->m_link;
    // A link counts as absent only when both parts are empty. A sub-location alone is still a
    // link, which the tests that lead to a layout depend on.
    if (link.name.isEmpty() && link.subLocation.isEmpty())
      return {};
    return {link};
  }
};

// A line of text drawn by a drawable of its own.
class TextLine : public LinkedDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->geometry().text(m_at, {1, 0, 0}, {0, 1, 0}, m_text, m_style);
  }
  HxGePoint3d m_at;
  HxString m_text;
  HxGiTextStyle m_style;
};

// Two layers: red walls (a frame and an arc), and notes: a green hatch with a hole, a
// yellow image, a line of TrueType text with a hyperlink.
class TestPlan : public HxGiDrawable
{
public:
  // Members are initialised before this body runs, so m_strokeFont has already written the
  // letters' file and its path can go into the style below.
  TestPlan() : m_image(4, 4)
  {
    m_label.m_at = {30, 240, 0};
    m_label.m_text = L"HELLO PDF";
    m_label.m_style.fontFile = kFont;
    m_label.m_style.height = 10.0;
    m_label.m_link.name = kLink;
    // At height 16 the font's 8 units are doubled, so the letters reach from y = 100 to y = 116.
    // The probes at y = 108 cross them at half height.
    m_strokes.m_at = {30, 100, 0};
    m_strokes.m_text = L"LOL";
    m_strokes.m_style.fontFile = HxString(m_strokeFont.c_str());
    m_strokes.m_style.shapeFont = true;
    m_strokes.m_style.height = 16.0;
    // All sixteen pixels have the same yellow, so a probe anywhere in the image sees that colour,
    // however the renderer samples it.
    for (unsigned y = 0; y < 4; ++y)
      for (unsigned x = 0; x < 4; ++x)
        m_image.setPixel(x, y, 255, 220, 0);
  }

  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    // Traits stay in force until they are changed, so each group below sets its layer, colour,
    // width and fill before its geometry. The two text drawables set no traits themselves and show
    // with those in force when they are drawn.
    HxGiSubEntityTraits& traits = pWd->subEntityTraits();
    HxGiGeometry& geometry = pWd->geometry();
    traits.setLayer(L"Walls");
    traits.setTrueColor(HxCmEntityColor(255, 0, 0));
    traits.setLineWeight(2.0);
    // Without this the closed frame could be filled; the probe at (150, 150) expects white inside
    // it.
    traits.setFillType(HxGiSubEntityTraits::kHxFillNever);
    const HxGePoint3d frame[] = {{20, 20, 0}, {190, 20, 0}, {190, 277, 0}, {20, 277, 0}, {20, 20, 0}};
    geometry.polyline(5, frame);
    // Half a circle of radius 30 about (105, 200), from angle 0 to pi, so its top is at y = 200 +
    // 30 = 230, where the test probes for red.
    geometry.ellipArc({105, 200, 0}, {30, 0, 0}, {0, 30, 0}, 0.0, M_PI);

    traits.setLayer(L"Notes");
    traits.setTrueColor(HxCmEntityColor(0, 160, 0));
    traits.setLineWeight(0.0);
    traits.setFillType(HxGiSubEntityTraits::kHxFillAlways);
    const HxGePoint3d hatch[] = {{40, 40, 0}, {80, 40, 0}, {80, 80, 0}, {40, 80, 0},
                                 {55, 55, 0}, {65, 55, 0}, {65, 65, 0}, {55, 65, 0}};
    // Each face is a count followed by that many vertex indices, and a negative count marks a hole
    // in the face before it. Here 4 with vertices 0 to 3 is the outer square and -4 with vertices
    // 4 to 7 the hole, which makes the 10 entries passed to shell().
    const int faces[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
    geometry.shell(8, hatch, 10, faces);
    // Each pixel is 10 units wide and high, so the 4 x 4 image covers x from 120 to 160 and y from
    // 40 to 80. The point (140, 60) is its middle and (170, 60) lies beside it.
    geometry.rasterImage({120, 40, 0}, {10, 0, 0}, {0, 10, 0}, &m_image);

    traits.setTrueColor(HxCmEntityColor(0, 0, 0));
    // The flag is copied at drawing time, so a test can change m_bold between two exports of the
    // same plan. The label is mutable because worldDraw() is const.
    m_label.m_style.bold = m_bold;
    pWd->draw(&m_label);

    traits.setTrueColor(HxCmEntityColor(0, 0, 255));
    // The first L's upright is centred on x = 30. The stroke has to be this wide for the probes at
    // x = 30.4 to fall on it rather than on its edge.
    traits.setLineWeight(1.5);
    pWd->draw(&m_strokes);
  }

  // Each plan that is constructed writes the font file anew and keeps its path here.
  std::string m_strokeFont = strokeFontFile();
  bool m_bold = false;
  // The label carries the plan's hyperlink; the stroke text has none.
  mutable TextLine m_label, m_strokes;

private:
  HxGiRasterImageRGB m_image;
};

// A rendered page as 8-bit RGB pixels, at 50 dots per inch.
struct RenderedPage
{
  PdfTest::RenderedPixels pixels;

  // Only the first page is rendered. The 50 dots per inch are repeated in at() and in the step of
  // darkPixels(), so the three must change together.
  static RenderedPage render(const std::string& pdf) { return {PdfTest::renderFirstPage(pdf, 50)}; }
  // The pixel over a drawing point; the plan's units are millimetres on the A4 page.
  std::array<int, 3> at(double x, double y) const
  {
    // The drawing's y runs upwards and pixel rows run downwards, hence 297 - y. For (60, 60) this
    // gives column 60 / 25.4 * 50 = 118 and row 237 / 25.4 * 50 = 466, both cut to whole numbers.
    // It holds only while the page is A4 and drawing units fall on it as millimetres from the
    // lower left corner.
    return pixels.at(int(x / 25.4 * 50), int((297.0 - y) / 25.4 * 50));
  }
  // How many pixels of a drawing rectangle are nearly black.
  int darkPixels(double x0, double y0, double x1, double y1) const
  {
    int dark = 0;
    // One step is 25.4 / 50 = 0.508 mm, the size of one pixel, so the count comes close to the
    // number of dark pixels in the rectangle. The upper bounds are excluded.
    for (double y = y0; y < y1; y += 25.4 / 50)
      for (double x = x0; x < x1; x += 25.4 / 50) {
        const auto p = at(x, y);
        // The three channels together must stay below 150. Pure red or pure blue already adds up
        // to 255, so the frame and the blue stroke text are not counted, only black or nearly
        // black text is.
        dark += p[0] + p[1] + p[2] < 150;
      }
    return dark;
  }
};

class PdfExportDrawing : public ModuleTest
{
protected:
  // The drawing holds plain pointers to its drawables. The plan is a member so that it lasts for
  // the whole test; tests that draw something else replace the list with their own objects.
  TestPlan m_plan;
  // Used as bits: 1 keeps the words of stroke-font text, 2 those of TrueType text, and 3 both.
  uint32_t m_searchable = 0;
  bool m_useGsCache = false;
  // Zero writes an ordinary PDF; 1 and 2 ask for that part of PDF/A.
  int m_pdfAMode = 0;
  // Chooses where the words of text drawn as geometry go: into invisible text on the page when
  // set, into a note annotation when not.
  bool m_hiddenTextCopies = false;
  std::vector<Watermark> m_watermarks;

  // Holds the extension for as long as it is registered, since addX() is handed only the raw
  // pointer.
  HxRxObjectPtr m_pHyperlinkPE;

  PdfExportDrawing()
  {
    // The extension's class must exist before its desc() can be used to register anything, so this
    // comes first and rxUninit() comes last in the destructor.
    HxDbEntityHyperlinkPE::rxInit();
    LinkedDrawable::s_pClass = newHxRxClass(L"LinkedDrawable", HxGiDrawable::desc(), nullptr, 0, 0, 0, HxString::kEmpty,
                                            HxString::kEmpty, nullptr, 0, nullptr, nullptr);
    m_pHyperlinkPE = HxRxObjectImpl<TestHyperlinkPE, HxDbEntityHyperlinkPE>::createObject();
    LinkedDrawable::s_pClass->addX(HxDbEntityHyperlinkPE::desc(), m_pHyperlinkPE.get());
    m_pDrawing->addLayout(L"Plan");
    // The order counts: tests reach the layers by index, Walls as m_layers[0] and Notes as
    // m_layers[1].
    m_pDrawing->addLayer(L"Walls", false, false);
    m_pDrawing->addLayer(L"Notes", false, false);
    m_pDrawing->m_drawables.push_back(&m_plan);
    // The middle of a 210 x 297 page, 210 / 2 and 297 / 2. With the view centred here a drawing
    // point lies on the page at the same number of millimetres from the lower left corner, which
    // every probe relies on.
    m_pDrawing->m_viewCenter = {105, 148.5, 0};
  }
  ~PdfExportDrawing() override
  {
    // Taken down in the reverse order of the constructor: the extension leaves the class before
    // the class is deleted, and the pointer is cleared so that a drawable asked for its class
    // afterwards does not reach the deleted one.
    LinkedDrawable::s_pClass->delX(HxDbEntityHyperlinkPE::desc());
    deleteHxRxClass(LinkedDrawable::s_pClass);
    LinkedDrawable::s_pClass = nullptr;
    HxDbEntityHyperlinkPE::rxUninit();
  }
  // Exports the "Plan" layout on one A4 page with the fixture's current settings and returns the
  // path of the written file. A failed export is recorded as a test failure but does not stop the
  // test: the path comes back empty, so callers check it before they read the file.
  std::string exportPlan(uint32_t flags, const std::string& name)
  {
    // Parameters are built afresh on each call, so only the fixture's members carry over from one
    // export to the next.
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_flags = flags;
    params.m_searchableText = m_searchable;
    params.m_useGsCache = m_useGsCache;
    params.m_pdfAMode = m_pdfAMode;
    params.m_deviceOption1 = m_hiddenTextCopies;
    for (const Watermark& mark : m_watermarks)
      params.m_watermarks.append(mark);
    params.m_layouts.append(HxString(L"Plan"));
    params.m_pageParams.append(HxGsPageParams(210, 297));
    const uint32_t result = m_pModule->create()->exportPdf(params);
    EXPECT_EQ(result, 0u);
    return result ? std::string() : PdfTest::writeFile(name, outputBytes(params));
  }

  // The plan as PDF/A of that part, under a see-through "DRAFT" watermark.
  std::string exportDraftAsPdfA(int part, uint32_t flags, const std::string& name)
  {
    Watermark mark;
    mark.m_text = L"DRAFT";
    mark.m_opacity = 40;
    // The watermark and the PDF/A part stay set in the fixture, so an exportPlan() later in the
    // same test would use them too.
    m_watermarks = {mark};
    m_pdfAMode = part;
    return exportPlan(flags, name);
  }
};

size_t occurrences(const std::string& text, const std::string& what)
{
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count as well: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}
} // namespace

TEST_F(PdfExportDrawing, PlanWithLayersTextImageAndLinkIsWholeAndWhereItBelongs)
{
  const std::string path = exportPlan(kFontEmbedding | kLayers | kHyperlinks | kZoomToExtents, "plan.pdf");
  ASSERT_FALSE(path.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;

  const RenderedPage page = RenderedPage::render(path);
  // The size is checked first because the probes below index into the pixels and would mean
  // nothing without a rendered page.
  ASSERT_GT(page.pixels.width, 0);
  struct Probe
  {
    const char* what;
    double x, y;
    std::array<int, 3> color;
  };
  // Positions are the plan's own coordinates, so the probes also show that kZoomToExtents leaves
  // the plan at its true size and place on this page. White points beside or inside a shape catch
  // content that is filled, shifted or scaled wrongly.
  const Probe probes[] = {
      {"frame, left side", 20, 150, {255, 0, 0}},
      {"frame, top side", 105, 277, {255, 0, 0}},
      {"top of the arc", 105, 230, {255, 0, 0}},
      {"inside the frame", 150, 150, {255, 255, 255}},
      {"hatch", 45, 45, {0, 160, 0}},
      {"hole of the hatch", 60, 60, {255, 255, 255}},
      {"image", 140, 60, {255, 220, 0}},
      {"beside the image", 170, 60, {255, 255, 255}},
      {"stroke text, upright of the first L", 30.4, 108, {0, 0, 255}},
      {"stroke text, inside the O", 52, 108, {255, 255, 255}},
      {"stroke text, left side of the O", 46.2, 108, {0, 0, 255}},
  };
  for (const Probe& probe : probes) {
    const std::array<int, 3> seen = page.at(probe.x, probe.y);
    // Each channel may be off by 40 because a probe can fall on a pixel that is partly smoothed at
    // the edge of a thin stroke.
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(seen[c], probe.color[c], 40) << probe.what << " channel " << c;
  }

  const std::string fonts = PdfTest::run("pdffonts '" + path + "'").output;
  EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << fonts;
  // pdffonts prints its "emb" and "sub" columns next to each other, so "yes yes" means a font that
  // is both embedded and cut down to the glyphs used.
  EXPECT_NE(fonts.find("yes yes"), std::string::npos) << "embedded subset: " << fonts;
  // The stroke font has no outlines to embed; its letters are written as a Type 3 font, whose
  // glyphs are small drawing procedures.
  EXPECT_NE(fonts.find("Type 3"), std::string::npos) << fonts;
  const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
  // The blanks are part of the match: pdfimages lines up width and height in columns, and this is
  // how a 4 x 4 image in RGB is printed.
  EXPECT_NE(images.find("     4     4  rgb"), std::string::npos) << images;
  EXPECT_NE(PdfTest::run("pdftotext '" + path + "' -").output.find("HELLO PDF"), std::string::npos);

  const std::string objects = PdfTest::objectsText(path);
  EXPECT_EQ(occurrences(objects, "/Type /OCG"), 3u) << "the two layers' and the link companion's";
  EXPECT_NE(objects.find("/URI (https://example.com/plans?sheet=A\\(1\\))"), std::string::npos);
  // The link shows and hides with the layer of its text.
  const size_t link = objects.find("/Subtype /Link");
  ASSERT_NE(link, std::string::npos);
  // The nearest " obj" before the link and the first "endobj" after it bound the annotation's own
  // object, so an /OC entry of some other object cannot satisfy the check below.
  const size_t start = objects.rfind(" obj", link), end = objects.find("endobj", link);
  EXPECT_NE(objects.substr(start, end - start).find("/OC "), std::string::npos);
}

// Through the graphics cache the plan is recorded into metafiles and played into the page:
// the file is the same as the one drawn directly, for every form the text takes.
TEST_F(PdfExportDrawing, ThroughTheCacheThePlanIsTheSameFile)
{
  struct Case
  {
    const char* name;
    uint32_t flags, searchable;
    // The walls frozen and the notes off, both exported.
    bool hiddenLayers;
  };
  // The cases take the text through fonts, through plain geometry and through geometry with the
  // stroke font's words kept. The last one hides both layers and adds kOffLayers so that their
  // content is still exported.
  const Case cases[] = {
      {"fonts-layers-links", kFontEmbedding | kLayers | kHyperlinks | kZoomToExtents, 0, false},
      {"text-as-geometry-with-notes", kTrueTypeAsGeometry | kShxAsGeometry | kLayers | kHyperlinks, 0, false},
      {"searchable-hidden-copy", kTrueTypeAsGeometry | kShxAsGeometry | kFontEmbedding | kHyperlinks, 1, false},
      {"frozen-and-off-layers", kFontEmbedding | kLayers | kOffLayers | kHyperlinks, 0, true},
  };
  for (const Case& c : cases) {
    m_searchable = c.searchable;
    // The test drawing keeps the layers the export showed; each export starts from the case's.
    auto hideLayers = [&] {
      m_pDrawing->m_layers[0]->m_frozen = c.hiddenLayers;
      m_pDrawing->m_layers[1]->m_off = c.hiddenLayers;
    };
    // Called before each of the two exports: the first one leaves its layers shown, and without
    // the second call the cached export would start from another drawing than the direct one.
    hideLayers();
    m_useGsCache = false;
    const std::string direct = exportPlan(c.flags, std::string("plan-direct-") + c.name + ".pdf");
    hideLayers();
    m_useGsCache = true;
    const std::string cached = exportPlan(c.flags, std::string("plan-cached-") + c.name + ".pdf");
    ASSERT_FALSE(direct.empty() || cached.empty()) << c.name;
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(cached, &report)) << c.name << report;
    // The two files are compared through stableObjects(), not byte by byte. The checks that follow
    // make sure that two equal files are not simply both without their link or their hidden
    // layers.
    const std::string objects = stableObjects(cached);
    EXPECT_EQ(objects, stableObjects(direct)) << c.name;
    EXPECT_NE(objects.find("/URI"), std::string::npos) << c.name;
    // The list of groups that start hidden must be there in the case with hidden layers and absent
    // from the others, so both directions are tested.
    EXPECT_EQ(objects.find("/OFF [") != std::string::npos, c.hiddenLayers) << c.name;
  }
}

TEST_F(PdfExportDrawing, AnOffLayerExportedAnywayStartsHidden)
{
  m_pDrawing->m_layers[1]->m_off = true;
  const std::string path = exportPlan(kLayers | kOffLayers, "plan-off-layer.pdf");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
  const std::string objects = PdfTest::objectsText(path);
  // One group for each layer. The first test finds three because it also exports hyperlinks, and
  // the link adds a companion group.
  EXPECT_EQ(occurrences(objects, "/Type /OCG"), 2u);
  EXPECT_NE(objects.find("/OFF ["), std::string::npos);
}

TEST_F(PdfExportDrawing, WithoutLayerAndLinkFlagsTheFileHasNeither)
{
  const std::string path = exportPlan(kFontEmbedding, "plan-plain.pdf");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
  const std::string objects = PdfTest::objectsText(path);
  // The bare prefix also matches "/OCGs", so neither a group nor a list of groups may be left in
  // the file.
  EXPECT_EQ(objects.find("/OCG"), std::string::npos);
  EXPECT_EQ(objects.find("/URI"), std::string::npos);
  EXPECT_NE(PdfTest::run("pdftotext '" + path + "' -").output.find("HELLO PDF"), std::string::npos);
}

TEST_F(PdfExportDrawing, TextAsGeometryLeavesNoFontsAndStillShows)
{
  // Both kinds of text are to keep their words. As m_hiddenTextCopies stays false, the words go
  // into notes, and pdftotext must not find them on the page.
  m_searchable = 3;
  const std::string path = exportPlan(kTrueTypeAsGeometry | kShxAsGeometry, "plan-text-geometry.pdf");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
  const std::string fonts = PdfTest::run("pdffonts '" + path + "'").output;
  EXPECT_EQ(fonts.find("TrueType"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Type 3"), std::string::npos) << fonts;
  const RenderedPage page = RenderedPage::render(path);
  ASSERT_GT(page.pixels.width, 0);
  // The label stands on y = 240 at height 10, so this strip cuts through its letters. The strip
  // from 250 to 257 lies above them and must stay almost empty, which catches text drawn too high
  // or too large.
  EXPECT_GT(page.darkPixels(30, 240, 80, 247), 40) << "the outlines of HELLO PDF";
  EXPECT_LT(page.darkPixels(30, 250, 80, 257), 5) << "nothing above the text";
  const std::array<int, 3> strokes = page.at(30.4, 108);
  // The stroke text is drawn in blue, which darkPixels() does not count, so its colour is checked
  // at one point of the first L.
  EXPECT_LT(strokes[0], 60);
  EXPECT_GT(strokes[2], 200);
  EXPECT_EQ(PdfTest::run("pdftotext '" + path + "' -").output.find("HELLO"), std::string::npos);
  const std::string objects = PdfTest::objectsText(path);
  // The blank before the words belongs to the note's text: each piece of text is added with one in
  // front, as " NORTH SOUTH" shows for two pieces.
  EXPECT_NE(objects.find("/Contents ( HELLO PDF)"), std::string::npos) << "the words kept in a note";
  EXPECT_NE(objects.find("/Contents ( LOL)"), std::string::npos);
  EXPECT_EQ(occurrences(objects, "/T (Text)"), 2u);
}

TEST_F(PdfExportDrawing, BoldTextDrawnAsOutlinesStaysBold)
{
  // Indexed by the bool itself: dark[0] is the regular text, dark[1] the bold.
  int dark[2] = {0, 0};
  for (bool bold : {false, true}) {
    m_plan.m_bold = bold;
    const std::string path =
        exportPlan(kTrueTypeAsGeometry | kShxAsGeometry, bold ? "plan-bold.pdf" : "plan-regular.pdf");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
    dark[bold] = RenderedPage::render(path).darkPixels(30, 238, 95, 250);
  }
  // Bold must have over a tenth more dark pixels. The product is taken before the division so that
  // whole numbers lose little: with 100 regular pixels the bold text needs at least 111.
  EXPECT_GT(dark[1], dark[0] * 11 / 10) << "regular " << dark[0] << ", bold " << dark[1];
}

TEST_F(PdfExportDrawing, SearchableTextLiesInvisibleOverItsOutlines)
{
  // Stroke-font and TrueType text both searchable, the device writing hidden copies.
  m_searchable = 3;
  m_hiddenTextCopies = true;
  const std::string path = exportPlan(kTrueTypeAsGeometry | kShxAsGeometry | kFontEmbedding, "plan-searchable.pdf");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
  const std::string text = PdfTest::run("pdftotext '" + path + "' -").output;
  EXPECT_NE(text.find("HELLO PDF"), std::string::npos) << text;
  EXPECT_NE(text.find("LOL"), std::string::npos) << "the stroke-font text keeps its words: " << text;
  const std::string objects = PdfTest::objectsText(path);
  // Text rendering mode 3 neither fills nor strokes the glyphs, so the words can be searched and
  // copied while only the outlines drawn beside them are seen.
  EXPECT_NE(objects.find("3 Tr"), std::string::npos);
  EXPECT_EQ(objects.find("/T (Text)"), std::string::npos) << "no note beside a hidden copy";
  // The outlines must still be there: hidden text by itself would satisfy the searches above and
  // leave the page blank.
  EXPECT_GT(RenderedPage::render(path).darkPixels(30, 240, 80, 247), 40);

  // Only the stroke-font text searchable: it alone keeps its words.
  m_searchable = 1;
  const std::string shx = exportPlan(kTrueTypeAsGeometry | kShxAsGeometry | kFontEmbedding, "plan-searchable-shx.pdf");
  const std::string shxText = PdfTest::run("pdftotext '" + shx + "' -").output;
  EXPECT_NE(shxText.find("LOL"), std::string::npos) << shxText;
  EXPECT_EQ(shxText.find("HELLO"), std::string::npos) << shxText;
}

TEST_F(PdfExportDrawing, TrueTypeFontsAreEmbeddedOnlyWhenTheirTextIsSeen)
{
  m_searchable = 3;
  m_hiddenTextCopies = true;
  // Only the first case shows its text with the font itself and allows embedding. In the second
  // the font serves the invisible copy alone and the outlines are what is seen; in the third the
  // embedding flag is missing.
  const struct
  {
    const char* name;
    uint32_t flags;
    bool embedded;
  } cases[] = {
      {"plan-text-embedded.pdf", kFontEmbedding, true},
      {"plan-hidden-copy-unembedded.pdf", kTrueTypeAsGeometry | kShxAsGeometry | kFontEmbedding, false},
      {"plan-text-unembedded.pdf", 0, false},
  };
  for (const auto& c : cases) {
    const std::string path = exportPlan(c.flags, c.name);
    ASSERT_FALSE(path.empty()) << c.name;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path)) << c.name;
    const std::string objects = PdfTest::objectsText(path);
    // A composite font is present in all three cases, so the check below is about embedding alone
    // and not about text that was never written. /FontFile2 is the entry that holds an embedded
    // TrueType program.
    EXPECT_NE(objects.find("/Subtype /Type0"), std::string::npos) << c.name;
    EXPECT_EQ(objects.find("/FontFile2") != std::string::npos, c.embedded) << c.name;
  }
}

namespace {
// A box on every page linking to the first layout of the export.
class LinkToFirstSheet : public LinkedDrawable
{
public:
  // Where the link leads (its sub-location): a layout, or a view and its layout.
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    const HxGePoint3d box[] = {{10, 10, 0}, {60, 10, 0}, {60, 40, 0}, {10, 40, 0}, {10, 10, 0}};
    pWd->geometry().polyline(5, box);
  }
};
} // namespace

TEST_F(PdfExportDrawing, LinksToAnExportedLayoutOpenItsPage)
{
  LinkToFirstSheet link;
  m_pDrawing->m_drawables = {&link};
  m_pDrawing->m_fileName = L"/plans/house.dwg";
  // Added after the fixture's "Plan", so the drawing now has two layouts to export.
  m_pDrawing->addLayout(L"Detail");
  struct Case
  {
    const char* name;
    const wchar_t* target;
    std::vector<const wchar_t*> layouts;
    size_t links;
  };
  // The box is drawn on each exported page, so a link that leads somewhere appears twice when two
  // pages go out. A target may be given as "view,layout", of which the layout decides the page. No
  // link is written for a layout that is not exported, nor when the only page would lead to
  // itself.
  const Case cases[] = {
      {"a layout", L"Plan", {L"Plan", L"Detail"}, 2},
      {"a view of a layout", L"Entrance,Plan", {L"Plan", L"Detail"}, 2},
      {"a layout not exported", L"Elevation", {L"Plan", L"Detail"}, 0},
      {"one layout alone", L"Plan", {L"Plan"}, 0},
  };
  for (const Case& c : cases) {
    link.m_link.subLocation = c.target;
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_flags = kHyperlinks;
    for (const wchar_t* layout : c.layouts)
      params.m_layouts.append(HxString(layout));
    params.m_pageParams.append(HxGsPageParams(210, 297));
    ASSERT_EQ(m_pModule->create()->exportPdf(params), 0u) << c.name;
    const std::string path = PdfTest::writeFile("plan-goto.pdf", outputBytes(params));
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path)) << c.name;
    const std::string objects = PdfTest::objectsText(path);
    EXPECT_EQ(occurrences(objects, "/S /GoTo"), c.links) << c.name << ": one link on each page, or none";
    // A link within the document must not be written as a web address as well, nor a failed one
    // fall back to it.
    EXPECT_EQ(objects.find("/URI"), std::string::npos) << c.name;
  }
}

namespace {
// A linked drawable of two pieces far apart, each with a line of TrueType text.
class TwoLabels : public LinkedDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    HxGiTextStyle style;
    style.fontFile = kFont;
    style.height = 10.0;
    pWd->geometry().text({20, 20, 0}, {1, 0, 0}, {0, 1, 0}, L"NORTH", style);
    pWd->geometry().text({120, 200, 0}, {1, 0, 0}, {0, 1, 0}, L"SOUTH", style);
  }
};

// A label that shows and one drawn wholly transparent.
class FadedLabels : public LinkedDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    HxGiTextStyle style;
    style.fontFile = kFont;
    style.height = 10.0;
    pWd->geometry().text({20, 20, 0}, {1, 0, 0}, {0, 1, 0}, L"NORTH", style);
    // Zero is wholly transparent and 255 opaque, so the second text has no visible mark at all.
    pWd->subEntityTraits().setTransparency(0);
    pWd->geometry().text({120, 200, 0}, {1, 0, 0}, {0, 1, 0}, L"SOUTH", style);
    // Traits outlast the call that sets them; this returns to opaque before the drawable ends.
    pWd->subEntityTraits().setTransparency(255);
  }
};

// The numbers of the first array after a key in the objects' text.
std::vector<double> numbersAfter(const std::string& objects, const std::string& key)
{
  std::vector<double> numbers;
  const size_t at = objects.find(key + " [");
  if (at == std::string::npos)
    return numbers;
  // Skips the key, the blank and the bracket, then takes everything up to the closing bracket. For
  // "/Rect [1 2 3 4]" the key has 5 characters, so reading starts at 7 and takes 14 - 0 - 5 - 2 =
  // 7 characters, "1 2 3 4". A key that is not there gives an empty vector, so callers check the
  // size before they index.
  std::istringstream in(objects.substr(at + key.size() + 2, objects.find(']', at) - at - key.size() - 2));
  // Reading ends at the first thing that is not a number, so an array of references yields only
  // what can be read before that point.
  for (double v; in >> v;)
    numbers.push_back(v);
  return numbers;
}
} // namespace

TEST_F(PdfExportDrawing, ALinkAndANoteCoverTheirWholeDrawableOnceWithOrWithoutTheCache)
{
  TwoLabels labels;
  labels.m_link.name = L"www.example.com/site";
  m_pDrawing->m_drawables = {&labels};
  // Only the TrueType bit is needed, as both labels use that kind of font. With the text drawn as
  // geometry and no hidden copies, the words are kept in a note.
  m_searchable = 2;
  for (const bool cache : {false, true}) {
    m_useGsCache = cache;
    const std::string path = exportPlan(kHyperlinks | kTrueTypeAsGeometry, "two-labels.pdf");
    const std::string objects = PdfTest::objectsText(path);
    EXPECT_EQ(occurrences(objects, "/Subtype /Link"), 1u) << "cache " << cache;
    ASSERT_EQ(occurrences(objects, "/Subtype /Square"), 1u) << "cache " << cache;
    // One note holds the words of both pieces in the order they were drawn, not one note for each
    // piece.
    EXPECT_NE(objects.find("/Contents ( NORTH SOUTH)"), std::string::npos) << objects;
    EXPECT_NE(objects.find("/URI (www.example.com/site)"), std::string::npos) << objects;
    // Both pieces lie in the link's rectangle: from the first text, at (20, 20) mm, to the
    // second, at (120, 200) mm.
    const double mm = 72 / 25.4;
    // A dictionary's keys may stand in any order, so the search starts 200 characters ahead of the
    // subtype to take in a /Rect written before it.
    const std::vector<double> rect = numbersAfter(objects.substr(objects.find("/Subtype /Link") - 200), "/Rect");
    ASSERT_EQ(rect.size(), 4u) << objects;
    // The limits leave room for the letters' own shape: the left edge may lie up to 2 mm right of
    // the insertion point, and the right edge must pass 125 mm, beyond where SOUTH begins.
    EXPECT_LT(rect[0], 22 * mm);
    EXPECT_LT(rect[1], 21 * mm);
    EXPECT_GT(rect[2], 125 * mm);
    EXPECT_GT(rect[3], 200 * mm);
  }
}

namespace {
// A linked frame that draws a part whose drawing fails, carries on without it and closes
// with a line above the frame.
class FrameWithFailingPart : public LinkedDrawable
{
public:
  class FailingPart : public HxGiDrawable
  {
  public:
    void worldDraw(HxGiWorldDraw* pWd) const override
    {
      const HxGePoint3d line[] = {{150, 150, 0}, {190, 190, 0}};
      pWd->geometry().polyline(2, line);
      // Thrown after the line has been drawn, so the part leaves geometry behind that still has to
      // count towards the enclosing drawable's link.
      throw HxError(kNotImplementedYet);
    }
  };
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    const HxGePoint3d frame[] = {{20, 20, 0}, {60, 20, 0}, {60, 40, 0}, {20, 40, 0}, {20, 20, 0}};
    pWd->geometry().polyline(5, frame);
    // The error is caught here and goes no further, so the export itself succeeds. What is tested
    // is that the exporter returns to this drawable's link when a nested draw ends by an
    // exception.
    try {
      pWd->draw(&m_part);
    } catch (const HxError&) {}
    // Drawn after the failure: if the outer drawable's link had been closed or lost with the part,
    // this line would end up in a second link or in none.
    const HxGePoint3d above[] = {{20, 100, 0}, {60, 100, 0}};
    pWd->geometry().polyline(2, above);
  }
  FailingPart m_part;
};
} // namespace

TEST_F(PdfExportDrawing, ALinkStillCoversItsDrawableAfterAPartOfItFailedToDraw)
{
  FrameWithFailingPart drawable;
  drawable.m_link.name = L"www.example.com/site";
  m_pDrawing->m_drawables = {&drawable};
  for (const bool cache : {false, true}) {
    m_useGsCache = cache;
    const std::string objects = PdfTest::objectsText(exportPlan(kHyperlinks, "failing-part.pdf"));
    ASSERT_EQ(occurrences(objects, "/Subtype /Link"), 1u) << "cache " << cache;
    // From the frame's corner at (20, 20) mm to beyond the failed part's line.
    const double mm = 72 / 25.4;
    const std::vector<double> rect = numbersAfter(objects.substr(objects.find("/Subtype /Link") - 200), "/Rect");
    ASSERT_EQ(rect.size(), 4u) << objects;
    EXPECT_LT(rect[0], 21 * mm) << "cache " << cache;
    EXPECT_LT(rect[1], 21 * mm) << "cache " << cache;
    // The frame ends at x = 60 and the later line at y = 100, so only the failed part's line,
    // which runs to (190, 190), can carry the rectangle beyond 185 mm.
    EXPECT_GT(rect[2], 185 * mm) << "cache " << cache;
    EXPECT_GT(rect[3], 185 * mm) << "cache " << cache;
  }
  m_useGsCache = false;
}

// A text's length counts the characters it shows: a control code is one, a switch none.
TEST(PdfExportTextLength, CountsTheCharactersTheDatabaseShows)
{
  // No drawing context is set on this view, so the count here does not depend on any drawing; the
  // test with the drawing's own iterator sets one.
  HxSmartPtr<PDF2dExportView> pView = HxRxObjectImpl<PDF2dExportView>::createObject();
  const HxGiTextStyle style;
  const struct
  {
    const wchar_t* text;
    bool raw;
    int count;
  } cases[] = {
      {L"50%%d", false, 3},
      {L"50%%d", true, 5},
      {L"%%c20 %%p0.1", false, 8},
      {L"%%uA%%u", false, 1},
      {L"\\U+4E2D\\U+6587", false, 2},
      {L"\u00fc\u4e2d", false, 2},
      {L"", false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pView->calculateTextLen(c.text, int(std::wcslen(c.text)), c.raw, style), c.count)
        << "case " << (&c - cases);
}

// Text that cannot show leaves no words to find either: neither in the drawable's note nor
// as PDF text.
TEST_F(PdfExportDrawing, WhollyTransparentTextLeavesNoWords)
{
  FadedLabels labels;
  m_pDrawing->m_drawables = {&labels};
  m_searchable = 2;
  // The two forms keep words in different places: drawn as geometry the label's words go into the
  // note, otherwise they are text on the page. SOUTH must be missing from both, and NORTH shows
  // that the place in question is being filled at all.
  for (const bool asGeometry : {false, true})
    for (const bool cache : {false, true}) {
      m_useGsCache = cache;
      const std::string path = exportPlan(asGeometry ? uint32_t(kTrueTypeAsGeometry) : 0, "faded-labels.pdf");
      ASSERT_FALSE(path.empty());
      const std::string objects = PdfTest::objectsText(path);
      const std::string text = PdfTest::run("pdftotext '" + path + "' -").output;
      EXPECT_EQ(objects.find("SOUTH"), std::string::npos) << "geometry " << asGeometry << ", cache " << cache;
      EXPECT_EQ(text.find("SOUTH"), std::string::npos) << "geometry " << asGeometry << ", cache " << cache;
      if (asGeometry)
        EXPECT_NE(objects.find("/Contents ( NORTH)"), std::string::npos) << "cache " << cache << objects;
      else
        EXPECT_NE(text.find("NORTH"), std::string::npos) << "cache " << cache << text;
    }
}

// The count is the drawing database's: a database whose iterator gives control codes as they
// stand counts each of their characters.
TEST_F(PdfExportDrawing, TextLengthIsCountedByTheDrawingsOwnIterator)
{
  HxSmartPtr<PDF2dExportView> pView = HxRxObjectImpl<PDF2dExportView>::createObject();
  HxSmartPtr<HxGiDefaultContext> pContext = HxDbBaseDatabasePEPtr(m_pDrawing.get())->createGiContext(m_pDrawing.get());
  // The qualified name calls the base vectorizer's own version of the method, so the context is
  // set without going through anything a derived view may do with it.
  pView->HxGsBaseVectorizer::setDrawContext(pContext.get());
  const HxGiTextStyle style;
  for (const bool raw : {false, true}) {
    m_pDrawing->m_rawTexts = raw;
    // The raw argument stays false in both rounds, so the change from 3 to 5 comes only from the
    // iterator of the drawing in the context.
    EXPECT_EQ(pView->calculateTextLen(L"50%%d", 5, false, style), raw ? 5 : 3);
  }
}

TEST_F(PdfExportDrawing, AViewEmbedding3DContentKeepsItsRenderMode)
{
  // The document, the holder and the geometry are declared before the view, so they are destroyed
  // after it and its pointers to them hold to the end.
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder(document);
  PDF2dExportGeometry geometry;
  HxSmartPtr<PDF2dExportView> pView = HxRxObjectImpl<PDF2dExportView>::createObject();
  PDF2dExportView& view = *pView;
  view.setGeometry(&geometry);
  EXPECT_THROW(view.adjustRenderMode(), HxError) << "no parameters";
  // Traits reach a page only through parameters that say how transparency is written.
  try {
    // Written out instead of using EXPECT_THROW because the code of the error is checked too: it
    // must be kNullPtr and not some other failure further on.
    view.exportTraits();
    ADD_FAILURE() << "traits handed to a geometry without parameters";
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kNullPtr);
  }
  geometry.setParams(&holder);
  // Mode 0 turns the view to output quality. Modes 1 and 2 embed 3D content and must leave the
  // view as it was.
  const struct
  {
    int prcMode;
    HxGsBaseVectorizeViewMT::RegenType regen;
  } cases[] = {{0, HxGsBaseVectorizeViewMT::kForOutput},
               {1, HxGsBaseVectorizeViewMT::kForDisplay},
               {2, HxGsBaseVectorizeViewMT::kForDisplay}};
  for (const auto& c : cases) {
    holder.params().m_prcMode = c.prcMode;
    // Set again for each case, otherwise the change made for mode 0 would still be there and modes
    // 1 and 2 would not start from kForDisplay.
    view.setRegenType(HxGsBaseVectorizeViewMT::kForDisplay);
    view.adjustRenderMode();
    EXPECT_EQ(view.getRegenType(), c.regen) << c.prcMode;
  }
}

TEST_F(PdfExportDrawing, HyperlinksAreWebFileOrDocumentLinksAsTheirNameAndPlaceSay)
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder(document);
  PDF2dExportGeometry geometry;
  geometry.setParams(&holder);
  HxSmartPtr<PDF2dExportView> pView = HxRxObjectImpl<PDF2dExportView>::createObject();
  PDF2dExportView& view = *pView;
  view.setGeometry(&geometry);
  PDFExportParams& params = holder.params();
  params.m_flags = kHyperlinks;
  // The order gives the page numbers: Plan is page 0 and Detail page 1, the index expected for
  // "Entrance,Detail".
  params.m_layouts.append(HxString(L"Plan"));
  params.m_layouts.append(HxString(L"Detail"));
  struct Case
  {
    const wchar_t* name;
    const wchar_t* place;
    bool linked;
    bool internal;
    const wchar_t* target;
    int page;
  };
  const Case cases[] = {
      {L"HTTPS://example.com", L"Plan", true, false, L"HTTPS://example.com", -1},
      {L"www.", L"Detail", true, true, L"Detail", -1},
      {L"www.", L"", true, false, L"www.", -1},
      {L"C:\\plans\\a.pdf", L"", true, false, L"C:/plans/a.pdf", -1},
      {L"", L"Entrance,Detail", true, true, L"Detail", 1},
      {L"", L"Elevation", false, false, L"", -1},
      {L"", L"", false, false, L"", -1},
  };
  for (const Case& c : cases) {
    TextLine drawable;
    drawable.m_link.name = c.name;
    drawable.m_link.subLocation = c.place;
    // Fresh for each case, so the defaults of internal and target are what a refused link is
    // compared with.
    HyperlinkData data;
    EXPECT_EQ(view.getHyperlink(&drawable, data), c.linked) << HxString(c.name).toStdString();
    EXPECT_EQ(data.m_bInternal, c.internal) << HxString(c.name).toStdString();
    EXPECT_EQ(data.m_target, HxString(c.target)) << HxString(c.name).toStdString();
    if (c.internal && c.name[0] == 0) {
      EXPECT_EQ(data.m_pageIndex, c.page);
    }
  }
  TextLine drawable;
  drawable.m_link.name = L"https://example.com";
  HyperlinkData data;
  // A layout's class with the link extension still gives the layout no link of its own.
  LinkedDrawable::s_pClass->addX(HxDbBaseLayoutPE::desc(), TestLayout::desc()->getX(HxDbBaseLayoutPE::desc()).get());
  EXPECT_FALSE(view.getHyperlink(&drawable, data)) << "a layout";
  // The class is shared by all linked drawables, so the layout extension has to come off again.
  // The next check then finds the link of the same drawable, which shows that the extension alone
  // had suppressed it.
  LinkedDrawable::s_pClass->delX(HxDbBaseLayoutPE::desc());
  EXPECT_TRUE(view.getHyperlink(&drawable, data));
  params.m_flags = 0;
  EXPECT_FALSE(view.getHyperlink(&drawable, data)) << "links are off";
  EXPECT_THROW(geometry.setParams(nullptr), HxError) << "no holder";
  EXPECT_THROW(view.getHyperlink(nullptr, data), HxError);
}

// A 200 x 200 image over 10 mm: about 508 dots per inch, half green, half magenta.
class FineImage : public HxGiDrawable
{
public:
  FineImage() : m_image(200, 200)
  {
    // Two flat halves make it possible to see on the rendered page that the reduced image is
    // neither mirrored nor blended into one colour.
    for (unsigned y = 0; y < 200; ++y)
      for (unsigned x = 0; x < 200; ++x)
        x < 100 ? m_image.setPixel(x, y, 0, 200, 0) : m_image.setPixel(x, y, 200, 0, 200);
  }
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    // 200 pixels of 0.05 mm make 10 mm, so the image covers x and y from 100 to 110 and changes
    // colour at x = 105.
    pWd->geometry().rasterImage({100, 100, 0}, {0.05, 0, 0}, {0, 0.05, 0}, &m_image);
  }

private:
  HxGiRasterImageRGB m_image;
};

TEST_F(PdfExportDrawing, LinksAndNotesOfAPdfAFileArePrintableAndNotesHaveAnAppearance)
{
  PDFExportParams params = paramsFor(m_pDrawing.get());
  params.m_flags = kHyperlinks | kTrueTypeAsGeometry | kShxAsGeometry;
  params.m_searchableText = 3;
  params.m_pdfAMode = 2;
  params.m_layouts.append(HxString(L"Plan"));
  params.m_pageParams.append(HxGsPageParams(210, 297));
  ASSERT_EQ(m_pModule->create()->exportPdf(params), 0u);
  const std::string path = PdfTest::writeFile("plan-pdfa.pdf", outputBytes(params));
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
  const std::string objects = PdfTest::objectsText(path);
  EXPECT_EQ(occurrences(objects, "/Subtype /Link"), 1u);
  EXPECT_EQ(occurrences(objects, "/Subtype /Square"), 2u) << "a note over each text drawn as geometry";
  // Flag value 4 is the print bit of an annotation. The plan has one link and two notes, so it is
  // expected three times; the line break in the pattern keeps longer numbers out of the count.
  EXPECT_EQ(occurrences(objects, "/F 4\n"), 3u);
  // Only the two notes carry an appearance; the link has none.
  EXPECT_EQ(occurrences(objects, "/AP"), 2u);
  EXPECT_NE(objects.find("/H /I"), std::string::npos);

  const std::string plain = exportPlan(kHyperlinks | kTrueTypeAsGeometry | kShxAsGeometry, "plan-not-pdfa.pdf");
  const std::string plainObjects = PdfTest::objectsText(plain);
  EXPECT_EQ(occurrences(plainObjects, "/F 4\n"), 0u);
  EXPECT_EQ(occurrences(plainObjects, "/AP"), 0u);
}

// A 4 x 4 image of 10 mm, its right half beyond the page's right edge: cropped, it keeps
// the visible columns and the one the edge cuts.
class ImageOverTheEdge : public HxGiDrawable
{
public:
  ImageOverTheEdge() : m_image(4, 4) {}
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    // The columns start at 205, 207.5, 210 and 212.5 mm, and the page ends at 210. Two columns lie
    // fully on the page and the third begins right at its edge, so the cropped image is expected
    // to be 3 wide; the height stays 4.
    pWd->geometry().rasterImage({205, 100, 0}, {2.5, 0, 0}, {0, 2.5, 0}, &m_image);
  }

private:
  HxGiRasterImageRGB m_image;
};

TEST_F(PdfExportDrawing, ImagesLoseWhatLiesOffThePageOnlyWhenAsked)
{
  ImageOverTheEdge image;
  m_pDrawing->m_drawables = {&image};
  for (bool crop : {true, false}) {
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_flags = 0;
    params.m_clipRasterImages = crop;
    params.m_layouts.append(HxString(L"Plan"));
    params.m_pageParams.append(HxGsPageParams(210, 297));
    ASSERT_EQ(m_pModule->create()->exportPdf(params), 0u);
    const std::string path = PdfTest::writeFile(crop ? "edge-cropped.pdf" : "edge-whole.pdf", outputBytes(params));
    const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
    // The column layout of pdfimages again, width before height: 3 x 4 when cropping is asked for
    // and the untouched 4 x 4 when it is not.
    EXPECT_NE(images.find(crop ? "     3     4  rgb" : "     4     4  rgb"), std::string::npos) << crop << images;
  }
}

TEST_F(PdfExportDrawing, FineImagesGoOutAtTheImageResolution)
{
  FineImage image;
  m_pDrawing->m_drawables = {&image};
  const std::string path = exportPlan(0, "fine-image.pdf");
  ASSERT_FALSE(path.empty());
  const std::string images = PdfTest::run("pdfimages -list '" + path + "'").output;
  // 10 mm are 0.3937 inch, and 157 pixels over that length are about 400 dots per inch: 0.3937 *
  // 400 = 157.48, cut to 157. The source had 200 pixels on each side.
  EXPECT_NE(images.find("   157   157  rgb"), std::string::npos) << images;
  const RenderedPage page = RenderedPage::render(path);
  EXPECT_NEAR(page.at(102, 105)[1], 200, 30) << "left half green";
  EXPECT_NEAR(page.at(108, 105)[0], 200, 30) << "right half magenta";
  EXPECT_NEAR(page.at(108, 105)[1], 0, 30);
  EXPECT_EQ(page.at(115, 105), (std::array<int, 3>{255, 255, 255})) << "beside the image";
}

TEST_F(PdfExportDrawing, LayoutPagesMapEachFileAndLayoutToItsFirstPageOnce)
{
  m_pDrawing->m_fileName = L"/plans/house.dwg";
  PDFExportParams params = paramsFor(m_pDrawing.get());
  // The layouts stand for pages 0, 1 and 2. Plan comes twice and must be found on page 0, the
  // first of its pages.
  for (const wchar_t* layout : {L"Plan", L"Detail", L"Plan"})
    params.m_layouts.append(HxString(layout));
  DbLayout2Page pages(params);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  // No lookup happens before the threads start, so the first ones run at the same time on one
  // shared object. The threads only count wrong answers in an atomic, and the test judges the
  // total after all have been joined.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      // An empty file name means the drawing that is passed along, so it must lead to the same
      // pages as the drawing's full path.
      if (pages.findPage(HxString(), L"Plan", m_pDrawing.get()) != 0 ||
          pages.findPage(L"/plans/house.dwg", L"Detail", m_pDrawing.get()) != 1)
        ++wrong;
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong.load(), 0);
  // -1 stands for no page, both for a layout that is not exported and for a known layout name in
  // another file.
  EXPECT_EQ(pages.findPage(HxString(), L"Elevation", m_pDrawing.get()), -1);
  EXPECT_EQ(pages.findPage(L"/plans/other.dwg", L"Plan", m_pDrawing.get()), -1);
}

namespace {
// Finds every relative file name in one folder.
class SiteServices : public HxDbBaseHostAppServices
{
public:
  HxString findFile(const HxString& fileName, HxRxObject*, FindFileHint) const override
  {
    // A name that starts with a slash comes back as it is, any other is placed in the folder:
    // "garage.dwg" becomes "/site/garage.dwg".
    return fileName.str().rfind(L"/", 0) == 0 ? fileName : HxString(L"/site/" + fileName.str());
  }
};
} // namespace

TEST_F(PdfExportDrawing, ADatabaseWithoutServicesOfItsOwnFindsItsFileThroughTheRunsServices)
{
  // Declared before the drawing that points to it, so it is still there when the drawing goes.
  SiteServices services;
  HxSmartPtr<TestDrawing> pServed = newDrawing();
  pServed->m_pServices = &services;
  pServed->m_fileName = L"house.dwg";
  m_pDrawing->m_fileName = L"garage.dwg";
  PDFExportParams params = paramsFor(m_pDrawing.get());
  // The single database is cleared so that the run consists of the two in the list.
  params.m_database = nullptr;
  params.m_databases.append(HxRxObjectPtr(pServed.get()));
  params.m_databases.append(HxRxObjectPtr(m_pDrawing.get()));
  // One layout for each database, matched by position: page 0 is Plan of house.dwg and page 1 is
  // Plan of garage.dwg. As the layout names are equal, only the file tells the pages apart.
  params.m_layouts.append(HxString(L"Plan"));
  params.m_layouts.append(HxString(L"Plan"));
  DbLayout2Page pages(params);
  // garage.dwg has no services set here, so its full path can only come from those of the other
  // drawing in the run. The next line checks that the relative name leads to the same page.
  EXPECT_EQ(pages.findPage(L"/site/garage.dwg", L"Plan", m_pDrawing.get()), 1);
  EXPECT_EQ(pages.findPage(L"garage.dwg", L"Plan", m_pDrawing.get()), 1);
  EXPECT_EQ(pages.findPage(L"house.dwg", L"Plan", pServed.get()), 0);
}

namespace {
class PaletteLine : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    // The colour is given as an index, not as RGB, so what is written depends on the palette and
    // the colour policy of the export.
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor::byIndex(1));
    const HxGePoint3d line[] = {{20, 150, 0}, {190, 150, 0}};
    // Wide enough, about 6 pixels at 50 dots per inch, for the probe at (105, 150) to see the
    // line's full colour and not a smoothed edge.
    pWd->subEntityTraits().setLineWeight(3.0);
    pWd->geometry().polyline(2, line);
  }
};
} // namespace

TEST_F(PdfExportDrawing, PaletteColoursNameTheDrawingPaletteOfTheSharedResources)
{
  PaletteLine line;
  m_pDrawing->m_drawables = {&line};
  std::vector<uint32_t> palette(256, 0);
  palette[1] = 0x0000FF; // red, red in the low byte
  // The caller's palette, and none: then the device's standard colours, where 1 is red too.
  for (uint32_t* pPalette : {palette.data(), static_cast<uint32_t*>(nullptr)}) {
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_palette = pPalette;
    params.m_layouts.append(HxString(L"Plan"));
    params.m_pageParams.append(HxGsPageParams(210, 297));
    ASSERT_EQ(m_pModule->create()->exportPdf(params), 0u);
    // The export must hand the caller's pointer back as it was, also when it was null and the
    // device's own colours were used.
    EXPECT_EQ(params.m_palette, pPalette);
    const std::string path =
        PdfTest::writeFile(pPalette ? "plan-palette.pdf" : "plan-device-palette.pdf", outputBytes(params));
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
    const std::array<int, 3> seen = RenderedPage::render(path).at(105, 150);
    EXPECT_GT(seen[0], 200) << (pPalette ? "given" : "device");
    EXPECT_LT(seen[1], 60);
    EXPECT_LT(seen[2], 60);
  }
}

TEST_F(PdfExportDrawing, PaletteColoursFollowTheMonochromeAndGreyPolicies)
{
  PaletteLine line;
  m_pDrawing->m_drawables = {&line};
  std::vector<uint32_t> palette(256, 0);
  palette[1] = 0x0000FF; // red
  // Policy 0 keeps the colour and names the palette in the file. Policy 1 turns the line black.
  // Policy 2 turns it grey by weight, and red counts 30 per cent, so 255 * 30 / 100 = 76 in each
  // channel. Neither of the last two refers to the palette any more.
  const struct
  {
    int32_t policy;
    bool namesPalette;
    int red, green; // of the rendered line
  } cases[] = {
      {0, true, 255, 0},
      {1, false, 0, 0},
      {2, false, 255 * 30 / 100, 255 * 30 / 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy);
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_palette = palette.data();
    params.m_colorPolicy = c.policy;
    params.m_layouts.append(HxString(L"Plan"));
    params.m_pageParams.append(HxGsPageParams(210, 297));
    ASSERT_EQ(m_pModule->create()->exportPdf(params), 0u);
    const std::string path =
        PdfTest::writeFile("palette-policy-" + std::to_string(c.policy) + ".pdf", outputBytes(params));
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
    EXPECT_EQ(PdfTest::objectsText(path).find("/DWGPalette CS") != std::string::npos, c.namesPalette);
    const std::array<int, 3> seen = RenderedPage::render(path).at(105, 150);
    EXPECT_NEAR(seen[0], c.red, 3);
    EXPECT_NEAR(seen[1], c.green, 3);
    // Green and blue are equal in all three cases, so the green value serves for both.
    EXPECT_NEAR(seen[2], c.green, 3);
  }
}

namespace {
// A block of one line placed on a layer; the line itself lies on no layer.
class LineBlock : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    // An empty layer name leaves the line without a layer of its own, so it has to show and hide
    // with the layer on which the block around it was placed.
    pWd->subEntityTraits().setLayer(HxString());
    const HxGePoint3d line[] = {{20, 100, 0}, {190, 100, 0}};
    pWd->geometry().polyline(2, line);
  }
  bool isBlockReference() const override { return true; }
};

class PlacedBlock : public HxGiDrawable
{
public:
  explicit PlacedBlock(const wchar_t* layer) : m_layer(layer) {}
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    // The layer must be in force before the block is drawn, since that is what the exporter takes
    // as the block's layer.
    pWd->subEntityTraits().setLayer(HxString(m_layer));
    pWd->draw(&m_block);
  }

private:
  // Only the pointer is kept, so the name must outlive the block; the test passes a string
  // literal.
  const wchar_t* m_layer;
  LineBlock m_block;
};
} // namespace

namespace {
// A linked block of one line, placed on a layer.
class LinkedLineBlock : public LinkedDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setLayer(HxString());
    const HxGePoint3d line[] = {{20, 100, 0}, {190, 100, 0}};
    pWd->geometry().polyline(2, line);
  }
  bool isBlockReference() const override { return true; }
};

class PlacedLinkedBlock : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->subEntityTraits().setLayer(HxString(L"Walls"));
    pWd->draw(&m_block);
  }
  LinkedLineBlock m_block;
};

// The name of the optional content group an annotation of that subtype shows with.
std::string annotationGroupName(const std::string& objects, const std::string& subtype)
{
  // Follows the chain from annotation to /OC reference to group object to its /Name. A missing
  // step returns a text that says where the chain broke, so a failing comparison explains itself.
  // Only the first annotation of the subtype is looked at.
  const size_t at = objects.find("/Subtype /" + subtype);
  if (at == std::string::npos)
    return "no annotation";
  const size_t start = objects.rfind(" obj", at), end = objects.find("endobj", at);
  const std::string annotation = objects.substr(start, end - start);
  const size_t oc = annotation.find("/OC ");
  if (oc == std::string::npos)
    return "no group";
  // Takes what stands between "/OC " and " R": from "/OC 12 0 R" it cuts 8 - 0 - 4 = 4 characters,
  // "12 0".
  const std::string ref = annotation.substr(oc + 4, annotation.find(" R", oc) - oc - 4);
  // The line break in front makes the number match as a whole, so that looking for "12 0 obj" does
  // not stop at "112 0 obj".
  const size_t group = objects.find("\n" + ref + " obj");
  if (group == std::string::npos)
    return "no object " + ref;
  const size_t name = objects.find("/Name (", group);
  // Skips the 7 characters of "/Name (" and reads up to the first closing parenthesis, so a name
  // that contains one would be cut there.
  return objects.substr(name + 7, objects.find(')', name) - name - 7);
}
} // namespace

TEST_F(PdfExportDrawing, TheLinkOfABlockOnAFrozenLayerShowsWithTheFrozenContent)
{
  PlacedLinkedBlock placed;
  placed.m_block.m_link.name = kLink;
  m_pDrawing->m_drawables = {&placed};
  for (const bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "through the cache" : "directly");
    // The test drawing's aborted transactions leave the layer thawed by the last export.
    m_pDrawing->m_layers[0]->m_frozen = true;
    m_useGsCache = cached;
    const std::string path =
        exportPlan(kLayers | kOffLayers | kHyperlinks, cached ? "frozen-link-cached.pdf" : "frozen-link.pdf");
    ASSERT_FALSE(path.empty());
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    // The content of a block on a frozen layer has a group of its own, named after the layer with
    // "||frozen" added. The link must belong to that group and not to the plain Walls group, or it
    // would stay active while its line is hidden.
    EXPECT_EQ(annotationGroupName(PdfTest::objectsText(path), "Link"), "Walls||frozen");
  }
  m_useGsCache = false;
}

TEST_F(PdfExportDrawing, ABlockOnAFrozenLayerSitsInTheLayersFrozenContent)
{
  PlacedBlock onWalls(L"Walls");
  // A block drawn first thing of the view, on the layer the drawable before it left in force:
  // through the cache its metafile carries the layer and is enclosed as it is played.
  PdfExportTest::Sketch walls([](HxGiWorldDraw* pWd) { pWd->subEntityTraits().setLayer(HxString(L"Walls")); });
  // This block is drawn straight from the view, with no PlacedBlock around it, so its layer comes
  // only from the sketch drawn just before it.
  LineBlock atTop;
  const struct
  {
    const char* name;
    uint32_t flags;
    bool frozen, cached;
    bool frozenContent;
    bool placedAtTop;
  } cases[] = {
      {"frozen, exported anyway", kLayers | kOffLayers, true, false, true, false},
      {"frozen, through the cache", kLayers | kOffLayers, true, true, true, false},
      {"frozen, off layers not exported", kLayers, true, false, false, false},
      {"not frozen", kLayers | kOffLayers, false, false, false, false},
      {"frozen, at the top, exported anyway", kLayers | kOffLayers, true, false, true, true},
      {"frozen, at the top, through the cache", kLayers | kOffLayers, true, true, true, true},
      {"frozen, at the top, off layers not exported", kLayers, true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The order in the list matters: the sketch must come first, because it only sets the layer
    // that the block after it then finds in force.
    m_pDrawing->m_drawables =
        c.placedAtTop ? std::vector<const HxGiDrawable*>{&walls, &atTop} : std::vector<const HxGiDrawable*>{&onWalls};
    m_pDrawing->m_layers[0]->m_frozen = c.frozen;
    m_useGsCache = c.cached;
    const std::string path = exportPlan(c.flags, std::string("frozen-block-") + std::to_string(&c - cases) + ".pdf");
    ASSERT_FALSE(path.empty());
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    const std::string objects = PdfTest::objectsText(path);
    // Expected only when the layer is frozen and kOffLayers asks for hidden layers to be exported
    // anyway; a thawed layer or a missing flag must not produce the group.
    EXPECT_EQ(objects.find("(Walls||frozen)") != std::string::npos, c.frozenContent);
    // The block's content opens and closes as often as any other: every BDC has its EMC.
    EXPECT_EQ(occurrences(objects, " BDC"), occurrences(objects, "EMC"));
    if (c.frozenContent) {
      // The frozen layer's content starts hidden, as the layer was, and holds the line.
      EXPECT_NE(objects.find("/OFF ["), std::string::npos);
      // Looks into the first marked section of the page only. It must contain a line operator,
      // which shows that the block's line lies inside the section and was not written before or
      // after an empty one.
      const size_t open = objects.find(" BDC"), close = objects.find("EMC", open);
      ASSERT_NE(open, std::string::npos);
      EXPECT_NE(objects.substr(open, close - open).find(" l\n"), std::string::npos) << "the line inside";
    }
  }
  m_useGsCache = false;
}

TEST(PdfLinks, AddressesBeyondAsciiArePercentEscaped)
{
  // ASCII characters pass unchanged, even the blank. Others are written byte by byte in UTF-8:
  // U+00E4 is the two bytes C3 A4, and the euro sign U+20AC the three bytes E2 82 AC.
  const std::pair<const wchar_t*, const char*> cases[] = {
      {L"https://example.com/a b", "https://example.com/a b"},
      {L"https://example.com/\u00e4", "https://example.com/%C3%A4"},
      {L"www.example.com/\u20ac", "www.example.com/%E2%82%AC"},
  };
  for (const auto& [address, expected] : cases)
    EXPECT_EQ(escapeLinkAddress(HxString(address)), expected) << expected;
}

TEST(PdfType3Fonts, AStyleOpensANewFontAfter255GlyphsAndReusesKnownCharacters)
{
  std::map<uint32_t, std::string> programs;
  // 300 characters, 0x100 to 0x22B, more than one font can take: 255 go into the first and 45 into
  // the second.
  for (uint32_t c = 0x100; c < 0x100 + 300; ++c)
    programs[c] = std::string(1, char(0x10 + (c % 16)));
  HxGiTextStyle style;
  style.fontFile = L"f.shx";
  style.shapeFont = true;
  style.font = HxGiShapeFont::fromBytes(shapeFontBytes(programs, 10));
  ASSERT_TRUE(style.font);
  SX_PDF::PDFDocument document;
  SX_PDF::PDFObject resources = document.newDictionary(false);
  PdfType3Optimizer optimizer(document);
  struct Placed
  {
    SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font> font;
    std::string name, code;
  };
  // Placing a character takes two calls in this order: the first picks a font of the style that
  // knows the character or has room for it, the second records the character in that font and
  // returns its code.
  const auto place = [&](uint16_t character, double weight) {
    Placed placed;
    EXPECT_EQ(optimizer.getFontForCharacter(document, style, character, placed.font, placed.name, weight, {1, 0},
                                            {0, 1}, resources),
              0u);
    optimizer.addUnicodeChar(style, placed.font, character, placed.code, false);
    return placed;
  };
  const Placed first = place(0x100, 0.5);
  Placed last;
  for (uint16_t c = 0x101; c < 0x100 + 300; ++c)
    last = place(c, 0.5);
  // All 300 characters share one style and one stroke width, so the second font comes only from
  // the first being full.
  EXPECT_EQ(optimizer.fontCount(), 2u);
  // The 256th character is the second font's code 0: the 300th its code 44.
  EXPECT_EQ(first.code, "\\000");
  EXPECT_EQ(last.code, PdfType3Optimizer::codeText(300 - 255 - 1));
  EXPECT_NE(first.font, last.font);
  // Each font is entered in the resources under its own name.
  EXPECT_TRUE(resources.getKey("/Font").getKey("/" + first.name).isSameObjectAs(first.font->dictionary()));
  EXPECT_EQ(SX_PDF::SX_PDF_HELPER_FUNCS::getType3FontByName(document, last.name), last.font);
  // A character the full first font holds stays there.
  const Placed again = place(0x100, 0.5);
  // A known character is looked up before a free place is sought, so it returns to the first font
  // with its old code although that font is full and a newer one has room.
  EXPECT_EQ(again.font, first.font);
  EXPECT_EQ(again.code, first.code);
  // Another stroke width is another font.
  place(0x100, 2.0);
  // Style and character are known already, so the third font is due to the stroke width alone.
  EXPECT_EQ(optimizer.fontCount(), 3u);
}

namespace {
// An optimizer for which every font of a style is full and holds none of the characters asked.
class FullFonts : public PdfType3Optimizer
{
public:
  using PdfType3Optimizer::PdfType3Optimizer;
  PDFType3OptElem* Find(const SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font>& font) override
  {
    // The same element answers for every font and is filled to the limit with a code the test
    // never asks for. Any candidate font therefore looks full and lacks the character, which
    // drives the search to its end.
    m_full.font = font;
    m_full.codes.assign(kMaxGlyphsPerFont, 0xFFFF);
    return &m_full;
  }
  PDFType3OptElem m_full;
};
} // namespace

TEST(PdfType3Fonts, AStyleWithoutRoomInAnyOfItsFontsCannotPlaceACharacter)
{
  HxGiTextStyle style;
  style.fontFile = L"f.shx";
  style.shapeFont = true;
  SX_PDF::PDFDocument document;
  FullFonts optimizer(document);
  SX_PDF::PDFSmartPtr<SX_PDF::PDFType3Font> font;
  std::string name;
  // The call reports failure by its result and does not throw, so a caller has to check the result
  // before it uses the font it was given.
  EXPECT_EQ(optimizer.getFontForCharacter(document, style, 'A', font, name, 0.5, {1, 0}, {0, 1},
                                          document.newDictionary(false)),
            0x10001u);
  // The last candidate is left in hand.
  EXPECT_EQ(name, font->name());
}

TEST(PdfType3Fonts, AFontWithoutItsBoxCannotBeWritten)
{
  SX_PDF::PDFDocument document;
  PdfType3Optimizer optimizer(document);
  auto font = SX_PDF::PDFType3Font::create(document, "T", 8, 0.5);
  // Optimize() works on the fonts the optimizer knows, so the font has to be registered before its
  // broken dictionary can be noticed.
  optimizer.AddNewElem(font);
  SX_PDF::PDFObject dictionary = font->dictionary();
  // The object refers to the font's own dictionary and is not a copy, so the entry is missing when
  // Optimize() comes to the font.
  dictionary.removeKey("/FontBBox");
  EXPECT_THROW(optimizer.Optimize(), SX_PDF::PdfException);
}

TEST(PdfType3Fonts, GlyphProcedureStrokesEveryPieceAndClosesLoops)
{
  // The width comes first, then round joins and caps, then one stroked path for each piece. The
  // second piece ends where it began, so after its last line "h" closes it and its corner is
  // joined; the first piece stays open.
  EXPECT_EQ(PdfType3Optimizer::glyphProcedure({{{0, 0}, {0, 8}}, {{2, 0}, {6, 0}, {6, 4}, {2, 0}}}, 1.5),
            "1.5 w\n1 j\n1 J\n0 0 m\n0 8 l\nS\n2 0 m\n6 0 l\n6 4 l\n2 0 l\nh\nS\n");
  // A glyph without strokes, such as a blank, still gets a valid procedure that sets the line
  // style and paints nothing.
  EXPECT_EQ(PdfType3Optimizer::glyphProcedure({}, 1.0), "1 w\n1 j\n1 J\n");
}

TEST_F(PdfExportDrawing, PdfA1bPassesPreflight)
{
  // Everything the plan holds, with a see-through watermark and transparency asked for:
  // PDF/A-1 keeps what it allows and leaves out what it forbids.
  const std::string path =
      exportDraftAsPdfA(1, kFontEmbedding | kLayers | kHyperlinks | kZoomToExtents | kTransparency, "plan-pdfa1b.pdf");
  ASSERT_FALSE(path.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  EXPECT_TRUE(PdfTest::pdfA1bValid(path, &report)) << report;
  const std::string text = PdfTest::run("pdftotext '" + path + "' -").output;
  EXPECT_NE(text.find("HELLO PDF"), std::string::npos) << text;
  // PDF/A-1 allows no transparency, so the see-through watermark cannot go out as it was asked
  // for. Its word must still be found in the page's text, which shows that it was not simply
  // dropped.
  EXPECT_NE(text.find("DRAFT"), std::string::npos) << "the watermark is drawn on the page: " << text;
}

TEST_F(PdfExportDrawing, PdfA2NamesItsLayerConfigurationAndKeepsTransparency)
{
  const std::string path = exportDraftAsPdfA(2, kFontEmbedding | kLayers | kZoomToExtents, "plan-pdfa2.pdf");
  ASSERT_FALSE(path.empty());
  std::string report;
  EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
  const std::string objects = PdfTest::objectsText(path);
  EXPECT_NE(objects.find("/Name (Layers)"), std::string::npos) << "the default configuration is named";
  // The identifier of the output intent ends in 1 for PDF/A-2 files as well; the part itself is
  // stated in the metadata checked below.
  EXPECT_NE(objects.find("/GTS_PDFA1"), std::string::npos);
  EXPECT_NE(objects.find("/CIDSet"), std::string::npos);
  // PDF/A-2 allows a see-through watermark annotation, with an embedded font.
  EXPECT_NE(objects.find("/Subtype /Watermark"), std::string::npos);
  // The watermark's opacity of 40 per cent, written as a fraction.
  EXPECT_NE(objects.find("/CA 0.4"), std::string::npos);
  const std::string fonts = PdfTest::run("pdffonts '" + path + "'").output;
  // PDF/A wants every font that is used embedded, so the watermark may not rely on a standard font
  // the reader supplies; an embedded serif font takes its place.
  EXPECT_EQ(fonts.find("Times-Roman"), std::string::npos) << "no standard font left unembedded: " << fonts;
  EXPECT_NE(fonts.find("DejaVuSerif"), std::string::npos) << fonts;
  const std::string xmp = PdfTest::run("pdfinfo -meta '" + path + "'").output;
  EXPECT_NE(xmp.find("<pdfaid:part>2</pdfaid:part>"), std::string::npos) << xmp;
}

namespace {
// An arc of the given sweep and a line through the given point.
class HostileShapes : public HxGiDrawable
{
public:
  HostileShapes(double sweep, HxGePoint3d lineEnd) : m_sweep(sweep), m_lineEnd(lineEnd) {}
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    pWd->geometry().ellipArc({105, 150, 0}, {30, 0, 0}, {0, 20, 0}, 0.0, m_sweep);
    const HxGePoint3d line[] = {{20, 20, 0}, m_lineEnd};
    pWd->geometry().polyline(2, line);
  }

private:
  double m_sweep;
  HxGePoint3d m_lineEnd;
};
} // namespace

// An arc swept far past a full turn is written as one turn; a number that no PDF can hold
// fails the export as bad input instead of being written as "nan" or cut short.
TEST_F(PdfExportDrawing, HostileNumbersAreNeitherWrittenNorPassedForSuccess)
{
  // Sets the drawing's list to its own shapes, exports, and returns the bytes together with the
  // result code. Unlike exportPlan() it does not treat a failed export as a test failure, since
  // some of the numbers are meant to be refused.
  auto exportShapes = [&](double sweep, HxGePoint3d lineEnd, uint32_t& result) {
    HostileShapes shapes(sweep, lineEnd);
    m_pDrawing->m_drawables = {&shapes};
    PDFExportParams params = paramsFor(m_pDrawing.get());
    params.m_layouts.append(HxString(L"Plan"));
    params.m_pageParams.append(HxGsPageParams(210, 297));
    result = m_pModule->create()->exportPdf(params);
    return outputBytes(params);
  };
  for (const double sweep : {1e7, 1e18, -1e18}) {
    uint32_t result = 1;
    const std::string bytes = exportShapes(sweep, {190, 277, 0}, result);
    ASSERT_EQ(result, 0u) << sweep;
    // The size shows that the sweep was reduced: 1e7 radians are about 1.6 million turns, and an
    // arc written turn by turn would go far beyond 200000 bytes.
    EXPECT_LT(bytes.size(), 200000u) << sweep;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(PdfTest::writeFile("hostile-sweep.pdf", bytes))) << sweep;
  }
  // Not a number, infinity, and a finite value far beyond what a PDF real can hold; each is used
  // as the y of the line's end.
  for (const double value : {std::nan(""), HUGE_VAL, 1e300}) {
    uint32_t result = 0;
    const std::string bytes = exportShapes(M_PI, {190, value, 0}, result);
    // Either outcome is accepted. If the view drops or clips the line, the export may succeed, but
    // then no such number may stand in the file; if it fails, the code must say bad input.
    if (result == 0) {
      // What the view left of the line holds only numbers a reader takes.
      const std::string path = PdfTest::writeFile("hostile-number.pdf", bytes);
      EXPECT_TRUE(PdfTest::qpdfCheckPasses(path)) << value;
      const std::string text = PdfTest::objectsText(path);
      // The blank in front makes the token stand where an operand would, so that words which
      // merely contain these letters do not match.
      for (const char* token : {" nan", " -nan", " inf", " -inf"})
        EXPECT_EQ(text.find(token), std::string::npos) << value << ": " << token;
    } else
      EXPECT_EQ(result, 0x20000u + kInvalidInput) << value;
  }
}
