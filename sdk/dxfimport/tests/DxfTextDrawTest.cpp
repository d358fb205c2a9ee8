// Texts of imported drawings as they show: upright letters at their own advances, as wide as
// ezdxf's drawing add-on draws them, and multiline texts broken to their width. Drawn through
// the device module into an offscreen GL context of 480 by 160 pixels over 12 by 4 units.
#include "DxfFixture.h"
#include "DxfOffscreenFixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace dxfimport_test;

namespace {

constexpr unsigned kWidth = 480, kHeight = 160;
constexpr double kPixelsPerUnit = 40.0;

// The ink of a drawing: which pixels are not the white background.
class Ink
{
public:
  Ink(std::vector<std::uint8_t> rgba) : m_rgba(std::move(rgba)) {}

  // Rows from the top.
  bool at(unsigned x, unsigned y) const
  {
    const std::uint8_t* p = m_rgba.data() + ((kHeight - 1 - y) * kWidth + x) * 4;
    return !(p[0] > 200 && p[1] > 200 && p[2] > 200);
  }
  bool column(unsigned x) const
  {
    for (unsigned y = 0; y < kHeight; ++y)
      if (at(x, y))
        return true;
    return false;
  }
  bool row(unsigned y) const
  {
    for (unsigned x = 0; x < kWidth; ++x)
      if (at(x, y))
        return true;
    return false;
  }
  // The first and last columns holding ink; first above last when there is none.
  std::pair<unsigned, unsigned> columns() const
  {
    unsigned first = kWidth, last = 0;
    for (unsigned x = 0; x < kWidth; ++x)
      if (column(x))
        first = std::min(first, x), last = x;
    return {first, last};
  }
  unsigned count() const
  {
    unsigned inked = 0;
    for (unsigned y = 0; y < kHeight; ++y)
      for (unsigned x = 0; x < kWidth; ++x)
        inked += at(x, y) ? 1 : 0;
    return inked;
  }
  // The ink in a row, and the first and last rows with ink between two columns (first below
  // last where there is none).
  unsigned inRow(unsigned y) const
  {
    unsigned inked = 0;
    for (unsigned x = 0; x < kWidth; ++x)
      inked += at(x, y) ? 1 : 0;
    return inked;
  }
  std::pair<unsigned, unsigned> rows(unsigned fromX = 0, unsigned toX = kWidth - 1) const
  {
    unsigned first = kHeight, last = 0;
    for (unsigned y = 0; y < kHeight; ++y)
      for (unsigned x = fromX; x <= toX; ++x)
        if (at(x, y)) {
          first = std::min(first, y), last = y;
          break;
        }
    return {first, last};
  }
  // Pixels whose one channel (0 red, 1 green, 2 blue) is strong and the others weak.
  unsigned inChannel(int channel) const
  {
    unsigned found = 0;
    for (std::size_t i = 0; i + 3 < m_rgba.size(); i += 4) {
      bool only = m_rgba[i + std::size_t(channel)] > 150;
      for (int other = 0; other < 3; ++other)
        only = only && (other == channel || m_rgba[i + std::size_t(other)] < 100);
      found += only ? 1 : 0;
    }
    return found;
  }
  // Runs of rows with ink, apart by rows without.
  unsigned bands() const
  {
    unsigned count = 0;
    bool inside = false;
    for (unsigned y = 0; y < kHeight; ++y) {
      const bool inked = row(y);
      count += inked && !inside ? 1 : 0;
      inside = inked;
    }
    return count;
  }

private:
  std::vector<std::uint8_t> m_rgba;
};

class DxfTextDraw : public DxfOffscreenFixture
{
protected:
  DxfTextDraw() : DxfOffscreenFixture(kWidth, kHeight) {}

  // Imports a drawing of the entities and draws its model, (0, 0) to (12, 4) filling the view.
  Ink draw(const std::string& entities, const std::string& tables = std::string(),
           const std::string& blocks = std::string())
  {
    const std::string path = writeFile(drawing(entities, tables, blocks));
    HxSkDwgImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path), &params, nullptr, &result);
    std::filesystem::remove(path);
    EXPECT_EQ(result, eHxSkOk);
    if (db.isNull())
      return Ink(std::vector<std::uint8_t>(kWidth * kHeight * 4, 255));
    const HxSkGsDeviceId device = db.openObject()->getActiveGsDevice();
    {
      auto d = device.openObject(HxSk::kForWrite);
      d->setOption(HxSkGsDevice::CreateGLContext, false);
      auto view = d->getActiveView().openObject(HxSk::kForWrite);
      view->setDeviceRect(HxSkDCRect(0, kWidth, kHeight, 0));
      view->setView({6, 2, 1}, {6, 2, 0}, {0, 1, 0}, kWidth / kPixelsPerUnit, kHeight / kPixelsPerUnit);
    }
    m_gl->makeCurrent();
    device.openObject(HxSk::kForWrite)->update();
    std::vector<std::uint8_t> rgba(kWidth * kHeight * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    hxSkGetFactory().removeDatabase(db);
    return Ink(std::move(rgba));
  }
};

// A blue text one unit (40 pixels) tall on the baseline y 1.5, from x 0.5.
std::string text(const std::string& string)
{
  return "0\nTEXT\n8\n0\n62\n5\n10\n0.5\n20\n1.5\n40\n1\n1\n" + string + "\n";
}

// The widths ezdxf 0.18's drawing add-on gives these lines in DejaVu Sans, in capital heights
// (MatplotlibBackend.get_text_line_width with a cap height of 1: from the pen to the right end
// of the ink), the typeface drawn here for a drawing without text styles. Letters at one pitch
// would make "WMW" and "Quantity" equally wide for each letter; a mean advance for all would
// make "Il1" far wider. The ink starts at the pen or up to its first letter's left bearing
// after it ("I" stands 0.13 capital heights in).
TEST_F(DxfTextDraw, LinesAreAsWideAsEzdxfDrawsThem)
{
  if (!m_gl)
    return;
  const struct
  {
    const char* line;
    double ezdxf;
  } cases[] = {{"WMW", 3.851}, {"Quantity", 5.886}, {"Title/Name", 7.375}, {"Il1", 1.532}};
  for (const auto& c : cases) {
    const auto [first, last] = draw(text(c.line)).columns();
    ASSERT_LT(first, last) << c.line << ": nothing drawn";
    const double pen = 0.5 * kPixelsPerUnit;
    EXPECT_GE(first, pen - 2.0) << c.line << ": from its position";
    EXPECT_LE(first, pen + 0.15 * kPixelsPerUnit) << c.line << ": from its position";
    const double width = (double(last) + 1.0 - pen) / kPixelsPerUnit;
    EXPECT_NEAR(width / c.ezdxf, 1.0, 0.04) << c.line << ": " << width << " capital heights";
  }
}

// The left edge of the ink in each row that has some, from the top.
std::vector<unsigned> leftEdges(const Ink& ink)
{
  std::vector<unsigned> lefts;
  for (unsigned y = 0; y < kHeight; ++y)
    for (unsigned x = 0; x < kWidth; ++x)
      if (ink.at(x, y)) {
        lefts.push_back(x);
        break;
      }
  return lefts;
}

// "W" and "M" stand apart by their side bearings, and an "l" is upright: its ink is as far
// left at its top as at its foot (an oblique face would lean it 8 pixels over 40), unless
// its style has an obliquing angle that a multiline text takes: 15 degrees lean it
// 40 x tan 15 = 10.7 pixels.
TEST_F(DxfTextDraw, LettersStandUprightAndApart)
{
  if (!m_gl)
    return;
  {
    const Ink ink = draw(text("WM"));
    const auto [first, last] = ink.columns();
    ASSERT_LT(first, last);
    unsigned gaps = 0;
    for (unsigned x = first; x <= last; ++x)
      gaps += ink.column(x) ? 0 : 1;
    EXPECT_GE(gaps, 2u) << "W and M touch";
  }
  {
    const std::vector<unsigned> lefts = leftEdges(draw(text("l")));
    ASSERT_GT(lefts.size(), 30u) << "the l is about 40 pixels tall";
    // Its rounded top and foot aside.
    const auto [lowest, highest] = std::minmax_element(lefts.begin() + 3, lefts.end() - 3);
    EXPECT_LE(*highest - *lowest, 1u);
  }
  const std::string slanted =
      "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nSlanted\n70\n0\n40\n0\n41\n1\n50\n15\n3\ntxt\n0\nENDTAB\n";
  const std::vector<unsigned> lefts =
      leftEdges(draw("0\nMTEXT\n8\n0\n62\n5\n10\n0.5\n20\n2.5\n40\n1\n7\nSlanted\n1\nl\n", slanted));
  ASSERT_GT(lefts.size(), 30u);
  const double lean = double(lefts[3]) - double(lefts[lefts.size() - 4]);
  EXPECT_NEAR(lean / double(lefts.size() - 7), std::tan(15.0 * 3.14159265358979323846 / 180.0), 0.06);
}

// A text is as tall as its own height (group 40), whatever height its style fixes for new
// texts, and leans by its own obliquing angle (group 51), whatever its style's; without one it
// stands upright, the format's default: a TEXT, an attribute template in the model (which
// shows its tag, not its value) and an insert's attribute alike. An "H" of 0.5 units stands 20 pixels tall, one of 1
// unit 40 pixels, and 15 degrees lean it 40 x tan 15 = 10.7 pixels.
TEST_F(DxfTextDraw, TextsTakeTheirOwnHeightAndObliquingAngle)
{
  if (!m_gl)
    return;
  const std::string styles = "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nTall\n70\n0\n40\n2\n41\n1\n3\ntxt\n"
                             "0\nSTYLE\n2\nSlanted\n70\n0\n40\n0\n41\n1\n50\n15\n3\ntxt\n0\nENDTAB\n";
  const auto single = [](const std::string& type, const std::string& groups) {
    return "0\n" + type + "\n8\n0\n62\n5\n10\n0.5\n20\n1.5\n" + groups;
  };
  const std::string block = "0\nBLOCK\n2\nTagged\n70\n2\n10\n0\n20\n0\n"
                            "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nWWWWWW\n2\nTAG\n3\nTag?\n70\n0\n"
                            "0\nENDBLK\n";
  const double slant = std::tan(15.0 * 3.14159265358979323846 / 180.0);
  const struct
  {
    const char* name;
    std::string entities;
    double rows, lean;
  } cases[] = {
      {"own height under a style's fixed height", single("TEXT", "40\n0.5\n7\nTall\n1\nH\n"), 20, 0},
      {"own oblique", single("TEXT", "40\n1\n51\n15\n1\nH\n"), 40, slant},
      {"own oblique backwards", single("TEXT", "40\n1\n51\n-15\n1\nH\n"), 40, -slant},
      {"own upright in a leaning style", single("TEXT", "40\n1\n7\nSlanted\n51\n0\n1\nH\n"), 40, 0},
      {"none of its own in a leaning style", single("TEXT", "40\n1\n7\nSlanted\n1\nH\n"), 40, 0},
      {"template's tag", single("ATTDEF", "40\n1\n51\n15\n1\nWWWWWW\n2\nH\n3\nTag?\n70\n0\n"), 40, slant},
      {"insert's attribute",
       "0\nINSERT\n8\n0\n66\n1\n2\nTagged\n10\n0\n20\n0\n" + single("ATTRIB", "40\n1\n51\n15\n1\nH\n2\nTAG\n70\n0\n") +
           "0\nSEQEND\n8\n0\n",
       40, slant},
  };
  for (const auto& c : cases) {
    const Ink ink = draw(c.entities, styles, block);
    const std::vector<unsigned> lefts = leftEdges(ink);
    if (lefts.size() < 10) {
      ADD_FAILURE() << c.name << ": nothing drawn";
      continue;
    }
    EXPECT_NEAR(double(lefts.size()), c.rows, 2.0) << c.name << ": rows of ink";
    const auto [first, last] = ink.columns();
    EXPECT_LT(last - first, unsigned(c.rows * (1.0 + std::fabs(c.lean)))) << c.name << ": more than an H";
    const double lean = (double(lefts[2]) - double(lefts[lefts.size() - 3])) / double(lefts.size() - 5);
    EXPECT_NEAR(lean, c.lean, 0.06) << c.name;
  }
}

// A style whose TrueType face the extended data names bold (flag 0x2000000 of its 1071) draws
// its texts in that face, heavier than the regular one; one named italic (0x1000000) in its
// italic face, whose letters lean (DejaVu Sans's oblique by about 11 degrees).
TEST_F(DxfTextDraw, AStylesBoldAndItalicFacesAreDrawn)
{
  if (!m_gl)
    return;
  const auto style = [](const std::string& name, long long flags) {
    return "0\nSTYLE\n2\n" + name + "\n70\n0\n40\n0\n41\n1\n50\n0\n3\n\n1001\nACAD\n1000\nDejaVu Sans\n1071\n" +
           std::to_string(flags) + "\n";
  };
  const std::string styles = "0\nTABLE\n2\nSTYLE\n" + style("Plain", 34) + style("Bold", 0x2000000 | 34) +
                             style("Italic", 0x1000000 | 34) + "0\nENDTAB\n";
  const auto inStyle = [&](const std::string& name) {
    return draw("0\nTEXT\n8\n0\n62\n5\n10\n0.5\n20\n1.5\n40\n1\n7\n" + name + "\n1\nHHH\n", styles);
  };
  const auto lean = [](const Ink& ink) {
    const std::vector<unsigned> lefts = leftEdges(ink);
    return lefts.size() < 10 ? 0.0 : (double(lefts[2]) - double(lefts[lefts.size() - 3])) / double(lefts.size() - 5);
  };
  const Ink plain = inStyle("Plain"), bold = inStyle("Bold"), italic = inStyle("Italic");
  ASSERT_GT(plain.count(), 300u);
  EXPECT_GT(bold.count(), plain.count() * 6 / 5);
  EXPECT_NEAR(lean(plain), 0.0, 0.03);
  EXPECT_NEAR(lean(italic), std::tan(11.0 * 3.14159265358979323846 / 180.0), 0.07);
}

// A multiline text in blue, 1 unit (40 pixels) tall, its top left at (0.5, 3.5): a line of
// its own height has its baseline at view row 60.
std::string mtext(const std::string& string)
{
  return "0\nMTEXT\n8\n0\n62\n5\n10\n0.5\n20\n3.5\n40\n1\n1\n" + string + "\n";
}

// A multiline text's inline codes as they show, each against the text without them: strokes
// 0.2 heights below the baseline (row 68), through its middle (row 40) and 0.2 above the
// capitals (row 12); colours by index and by red, green and blue; heights, widths, tracking,
// slant, bold and italic faces; pieces in the middle and at the top of a taller line; and
// stacks, a fraction's line across its middle (row 68 of a stack 2.4 tall), a slanted one's
// through the corner between its parts (column 55, row 60).
TEST_F(DxfTextDraw, MultilineTextsShowTheirInlineFormatting)
{
  if (!m_gl)
    return;
  const auto lean = [](const Ink& ink) {
    const std::vector<unsigned> lefts = leftEdges(ink);
    return lefts.size() < 10 ? 0.0 : (double(lefts[2]) - double(lefts[lefts.size() - 3])) / double(lefts.size() - 5);
  };
  const auto width = [](const Ink& ink) { return double(ink.columns().second) - double(ink.columns().first); };
  const auto near = [](const Ink& ink, unsigned x, unsigned y) {
    for (unsigned dy = y - 1; dy <= y + 1; ++dy)
      for (unsigned dx = x - 1; dx <= x + 1; ++dx)
        if (ink.at(dx, dy))
          return true;
    return false;
  };
  const double slant = std::tan(15.0 * 3.14159265358979323846 / 180.0);
  const struct
  {
    const char* name;
    std::string formatted, plain;
    std::function<bool(const Ink&, const Ink&)> shows;
  } cases[] = {
      {"underline", "\\LHHH", "HHH", [](const Ink& f, const Ink& p) { return f.inRow(68) > 90 && p.inRow(68) == 0; }},
      {"overline", "\\OHHH", "HHH", [](const Ink& f, const Ink& p) { return f.inRow(12) > 90 && p.inRow(12) == 0; }},
      {"strike-through", "\\KIII", "III", [](const Ink& f, const Ink& p) { return f.inRow(40) >= p.inRow(40) + 20; }},
      {"colour by index", "{\\C1;HHH}", "HHH",
       [](const Ink& f, const Ink& p) { return f.inChannel(0) > 200 && f.inChannel(2) == 0 && p.inChannel(0) == 0; }},
      {"true colour", "\\c65280;HHH", "HHH", [](const Ink& f, const Ink&) { return f.inChannel(1) > 200; }},
      {"height", "\\H2;HHH", "HHH",
       [](const Ink& f, const Ink& p) {
         return std::abs(int(f.rows().second - f.rows().first) - 2 * int(p.rows().second - p.rows().first)) <= 3;
       }},
      {"width", "\\W2;HHH", "HHH",
       [&](const Ink& f, const Ink& p) { return std::abs(width(f) / width(p) - 2.0) < 0.1; }},
      {"tracking", "\\T2;HHH", "HHH", [&](const Ink& f, const Ink& p) { return width(f) > 1.5 * width(p); }},
      {"slant", "\\Q15;lll", "lll",
       [&](const Ink& f, const Ink& p) { return std::abs(lean(f) - slant) < 0.06 && std::abs(lean(p)) < 0.03; }},
      {"bold", "\\fDejaVu Sans|b1;HHH", "HHH",
       [](const Ink& f, const Ink& p) { return f.count() > p.count() * 6 / 5; }},
      {"italic", "\\fDejaVu Sans|i1;lll", "lll", [&](const Ink& f, const Ink&) { return lean(f) > 0.12; }},
      // The small H of a line 2 tall (its foot at row 100) from x 2.56 (column 102).
      {"in the middle of the line", "\\H2;H\\H1;\\A1;H", "\\H2;H\\H1;H",
       [](const Ink& f, const Ink& p) {
         return std::abs(int(f.rows(104, 135).first) - 40) <= 2 && std::abs(int(p.rows(104, 135).first) - 60) <= 2;
       }},
      {"at the top of the line", "\\H2;H\\H1;\\A2;H", "\\H2;H\\H1;H",
       [](const Ink& f, const Ink&) { return std::abs(int(f.rows(104, 135).first) - 20) <= 2; }},
      {"a fraction over its line", "\\S1/2;", "\\S1^2;",
       [](const Ink& f, const Ink& p) { return f.inRow(68) > 20 && p.inRow(68) == 0 && p.bands() == 2; }},
      {"a slanted fraction", "\\S1#2;", "\\S1^2;",
       [&](const Ink& f, const Ink& p) { return near(f, 55, 60) && !near(p, 55, 60); }},
  };
  for (const auto& c : cases) {
    const Ink formatted = draw(mtext(c.formatted)), plain = draw(mtext(c.plain));
    EXPECT_TRUE(c.shows(formatted, plain)) << c.name;
  }
}

// A multiline text of 0.25 units (10 pixels) with a reference width of 5 units (200 pixels):
// its words go on as many lines as that width takes, its paragraph break kept, no line wider
// than the width; without a width it stays one line per paragraph.
TEST_F(DxfTextDraw, MultilineTextsBreakAtTheirWidth)
{
  if (!m_gl)
    return;
  const std::string words = "Steel grade S355 unless noted otherwise, all welds to be continuous fillet welds";
  const auto mtext = [&](const std::string& width) {
    return "0\nMTEXT\n8\n0\n62\n5\n10\n0.5\n20\n3.5\n40\n0.25\n41\n" + width + "\n71\n1\n1\n" + words +
           "\\PSee notes\n";
  };
  const Ink wrapped = draw(mtext("5"));
  const auto [first, last] = wrapped.columns();
  ASSERT_LT(first, last);
  EXPECT_GE(first, 20u);
  EXPECT_LE(last, 20u + 200u) << "a line past the width";
  EXPECT_GE(wrapped.bands(), 4u) << "the words broken into lines, and the paragraph";
  EXPECT_LE(wrapped.bands(), 6u);

  const Ink whole = draw(mtext("0"));
  EXPECT_EQ(whole.bands(), 2u);
  EXPECT_GT(whole.columns().second, 20u + 400u);
}

} // namespace
