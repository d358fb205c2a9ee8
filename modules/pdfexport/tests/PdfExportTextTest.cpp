// The text rules of the export geometry: what reaches setText and shxText, the choice
// between text and geometry, and the text objects written for Type 0 and Type 3 fonts.
#include "ShapeFontBytes.h"

#include "export/Hx2dExportGeometry.h"
#include "export/PDF2dExportGeometry.h"
#include "export/PDFShxGeomStore.h"
#include "export/PdfExportParamsHolder.h"
#include "gi/HxFont.h"
#include "gi/HxGiShapeFont.h"
#include "gi/HxGiTextBasis.h"
#include "pdftoolkit/PDFHelperFuncs.h"
#include "NamedFileCases.h"
#include "PdfCheckTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cwchar>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

using namespace SX_PDF_2D_EXPORT;

namespace {
// The tests open these faces from their installed paths. Which face a case names matters: the
// upright one carries neither bold nor italic, so a style asking for them has to be simulated
// there.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kBoldItalicFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf";

// What reached the text outputs of a 2D export geometry.
class TextRecorder : public Hx2dExportGeometry
{
public:
  // The type given here is what the geometry sees as its device. The route cases expect 0x01 to
  // get character codes when a character lies above 127, and 0x3F to get them for plain ASCII too.
  explicit TextRecorder(uint32_t type) : m_type(type) {}
  uint32_t getDeviceType() const override { return m_type; }
  void setText(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxString& text, bool raw,
               const HxGiTextStyle&, bool flag, const Hx2dFont* pFont, const std::vector<uint16_t>* pCodes) override
  {
    // Calls are appended without a separator, so one string comparison checks kind, order and
    // number: a text sent out twice would read "setText(AB)setText(AB)". A null pCodes means the
    // text went out as single bytes.
    m_calls += "setText(" + text.toStdString() + (pCodes ? ", codes " + std::to_string(pCodes->size()) : "") + ")";
    EXPECT_TRUE(raw && flag);
    // The description is copied so that a test can inspect it after textProc has returned. pFont
    // must not be null here.
    m_font = *pFont;
  }
  void shxText(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxString& text, bool,
               const HxGiTextStyle&, const HxGeVector3d*) override
  {
    // This route leaves m_font as it was, so a test that inspects the font description has to take
    // the setText route.
    m_calls += "shxText(" + text.toStdString() + ")";
  }

  uint32_t m_type;
  std::string m_calls;
  Hx2dFont m_font;
};

// One text and the complete call log it must leave. An empty calls string means that neither
// output may be reached.
struct RouteCase
{
  const char* name;
  uint32_t deviceType;
  const wchar_t* text;
  bool shx;
  const char* calls;
};

const RouteCase kRouteCases[] = {
    {"an empty text draws nothing", 0x01, L"", false, ""},
    {"stroke-font text goes to shxText", 0x3F, L"AB", true, "shxText(AB)"},
    {"ASCII text on a byte device is single-byte text", 0x01, L"AB", false, "setText(AB)"},
    {"a character above 127 brings the codes", 0x01, L"A\u00e9", false, "setText(A\u00e9, codes 2)"},
    {"a device of character codes always gets them", 0x3F, L"AB", false, "setText(AB, codes 2)"},
};

// Parameterized tests run under the suite name Cases/TextRoute, which keeps them apart from the
// plain TESTs named TextRoute; those do not use this fixture.
class TextRoute : public ::testing::TestWithParam<RouteCase>
{};

TEST_P(TextRoute, ReachesTheOutputOfItsKind)
{
  const RouteCase& c = GetParam();
  TextRecorder geometry(c.deviceType);
  HxGiTextStyle style;
  style.shapeFont = c.shx;
  geometry.textProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, HxString(c.text), style);
  EXPECT_EQ(geometry.m_calls, c.calls) << c.name;
}

// The index names the test because a parameter name may not contain the spaces of the case names.
// Inserting a case in the middle therefore renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(Cases, TextRoute, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TextRoute, TheFontDescriptionComesFromTheBasisAndTheStyle)
{
  TextRecorder geometry(0x3F);
  HxGiTextStyle style;
  style.fontFile = L"plain.ttf";
  style.typeface = L"Plain Sans";
  style.height = 4.0;
  style.widthFactor = 0.5;
  style.bold = true;
  style.underlined = true;
  style.vertical = true;
  // A value above 127 also shows that the charset is not passed through a signed byte, which would
  // turn 161 into -95.
  style.charset = 0xA1;
  // Base line along +y: a quarter turn.
  geometry.textProc({5, 5, 0}, {0, 1, 0}, {-1, 0, 0}, L"x", style);
  const Hx2dFont& font = geometry.m_font;
  EXPECT_EQ(font.typeface, HxString(L"Plain Sans"));
  EXPECT_DOUBLE_EQ(font.height, 4.0);
  EXPECT_DOUBLE_EQ(font.widthFactor, 0.5);
  // The rotation is in degrees: the base line (0, 1) lies 90 degrees from +x. The up vector (-1,
  // 0) is square to it, so the oblique angle below stays 0 although the text is turned.
  EXPECT_NEAR(font.rotation, 90.0, 1e-9);
  EXPECT_NEAR(font.oblique, 0.0, 1e-9);
  EXPECT_EQ(font.bold, 1);
  EXPECT_EQ(font.italic, 0);
  EXPECT_EQ(font.underlined, 1);
  EXPECT_EQ(font.charset, 0xA1);
  // Bold was set as well but adds no flag: it is reported in its own field, while underlining
  // appears both as a field and as a flag.
  EXPECT_EQ(font.flags, uint32_t(Hx2dFont::kVertical | Hx2dFont::kUnderlined));
  EXPECT_DOUBLE_EQ(font.designUnits, 1024.0);
}

// A font whose characters are each one text height wide, stretched text spaced by 500.
class SquareFont : public HxFont
{
public:
  bool isShxFont() const override { return false; }
  bool advance(uint32_t, HxGePoint2d& advance) const override
  {
    // Advances are counted in text heights: 1.0 becomes one full length of the text's u vector.
    // The same answer for each code keeps the expected positions simple, whatever the characters.
    advance = HxGePoint2d(1.0, 0.0);
    return true;
  }
  double widthMetric() const override { return 500.0; }
};

TEST(TextRoute, CharacterPositionsFollowTheFontsAdvances)
{
  HxGiTextStyle style;
  style.font = std::make_shared<SquareFont>();
  HxString bytes;
  std::vector<uint16_t> codes;
  std::vector<bool> bigFont;
  std::vector<HxGePoint2d> positions;
  // The u vector is 2 units long and the text starts at x 10, so the three characters stand at 10,
  // 12 and 14.
  ASSERT_TRUE(Hx2dExportGeometry::textProcessing({10, 0, 0}, {2, 0, 0}, {0, 3, 0}, L"abc", false, style, bytes, codes,
                                                 false, &bigFont, &positions));
  EXPECT_EQ(codes, (std::vector<uint16_t>{'a', 'b', 'c'}));
  EXPECT_EQ(bigFont, (std::vector<bool>{false, false, false}));
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_DOUBLE_EQ(positions[2].x, 14.0);
  // The argument after codes is true here, which asks for a single-byte walk. A character above
  // 127 cannot be shown that way, so the walk gives up and returns false. The flag and position
  // outputs may be null.
  EXPECT_FALSE(Hx2dExportGeometry::textProcessing({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"\u00e9", false, style, bytes,
                                                  codes, true, nullptr, nullptr));
}

// A document, its parameters, a content stream and a geometry wired together. The order of the
// members matters: the holder is built on the document, and the geometry points to the holder and
// the content, so it is declared after them and destroyed before them. The callback keeps this, so
// a fixture must not be copied or moved.
struct TextFixture
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder{document};
  SX_PDF::PDFContentText content;
  PDF2dExportGeometry geometry;
  int asGeometry = 0;

  TextFixture()
  {
    // The catalog has to be set as root before the page tree can be hung into it.
    document.setRoot(document.newDictionary(true, "Catalog"));
    document.Root().replaceKey("/Pages", document.newDictionary(true, "Pages"));
    // With no flags set, neither TrueType nor stroke text is asked for as geometry; a case that
    // wants that sets its flags before drawing.
    holder.params().m_flags = 0;
    geometry.setParams(&holder);
    geometry.setContent(&content);
    geometry.StartOptimizator();
    // The callback counts and draws nothing. The content then holds no strokes of the letters
    // themselves, and a test can tell text output from geometry by looking for a show operator.
    geometry.setTextAsGeometry([this](const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxString&,
                                      const HxGiTextStyle&) { ++asGeometry; });
  }
  // The text objects written, one letter per operator in order (BT Tm Tf ...).
  std::string operators()
  {
    // The optimizator started in the constructor is stopped here, so this is called once the
    // drawing is done.
    geometry.StopOptimizator();
    std::string names;
    std::istringstream lines(content.text());
    // The operator is what follows the last space of a line: "10.5 20.25 Tm" gives "Tm". On a line
    // without a space rfind returns npos, and npos + 1 wraps to 0, so "BT" is taken whole.
    for (std::string line; std::getline(lines, line);)
      names += line.substr(line.rfind(' ') + 1) + " ";
    return names;
  }
};

// One combination of parameters and style. The asGeometry field is the number of callback calls
// expected: 1 for text handed over as geometry, 0 for text written as text.
struct ChoiceCase
{
  const char* name;
  uint32_t flags;
  bool shx;
  const wchar_t* typeface;
  bool hidden;
  const char* fontFile;
  int asGeometry;
};

// The fifth and the last row use the same unreadable stroke font and both end as geometry, one
// because its flag asks for it and one because the text output fails with no flag set.
const ChoiceCase kChoiceCases[] = {
    {"TrueType text stays text", 0, false, L"", false, kFont, 0},
    {"TrueType as geometry", kTrueTypeAsGeometry, false, L"", false, kFont, 1},
    {"a vertical face is always geometry", 0, false, L"@Mincho", false, kFont, 1},
    {"hidden text stays text whatever the flags", kTrueTypeAsGeometry | kShxAsGeometry, false, L"@Mincho", true, kFont,
     0},
    {"stroke text as geometry", kShxAsGeometry, true, L"", false, "missing.shx", 1},
    {"TrueType flag leaves stroke text alone", kTrueTypeAsGeometry, true, L"", false, "", 1},
    {"a stroke font that cannot be read falls back to geometry", 0, true, L"", false, "missing.shx", 1},
};

class TextChoice : public ::testing::TestWithParam<ChoiceCase>
{};

TEST_P(TextChoice, TextOrGeometryAsTheParametersAndFontSay)
{
  const ChoiceCase& c = GetParam();
  TextFixture f;
  f.holder.params().m_flags = c.flags;
  f.geometry.setHiddenText(c.hidden);
  HxGiTextStyle style;
  style.fontFile = c.fontFile;
  style.shapeFont = c.shx;
  style.typeface = c.typeface;
  style.height = 10.0;
  f.geometry.textProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"Ab", style);
  EXPECT_EQ(f.asGeometry, c.asGeometry) << c.name;
  // The show operator must be present exactly when the callback was not called, so a text written
  // both ways fails as surely as one that is lost.
  EXPECT_EQ(f.content.text().find(" Tj") != std::string::npos, c.asGeometry == 0) << c.name << f.content.text();
}

INSTANTIATE_TEST_SUITE_P(Cases, TextChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TextChoice, TextWithoutDirectionDrawsNothing)
{
  TextFixture f;
  HxGiTextStyle style;
  style.fontFile = kFont;
  // The direction points along z and has no length on the page, so no base line can be derived.
  // Such a text must not fall back to geometry either.
  f.geometry.textProc({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, L"Ab", style);
  EXPECT_EQ(f.asGeometry, 0);
  EXPECT_EQ(f.content.text(), "");
}

TEST(TrueTypeText, TheCharactersShownReachTheFontOptimizer)
{
  TextFixture f;
  HxGiTextStyle style;
  style.fontFile = kFont;
  style.height = 10.0;
  f.geometry.textProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"Ab\u00e9", style);
  ASSERT_EQ(f.document.fonts().size(), 1u);
  const auto font = std::dynamic_pointer_cast<SX_PDF::PDFType0Font>(f.document.fonts().front());
  ASSERT_TRUE(font);
  // The codes are collected as a set, so a character shown again would not add an entry.
  EXPECT_EQ(font->usedCodes(), (std::set<uint32_t>{'A', 'b', 0xE9}));
  // Each code is written as two bytes, high byte first: 'A' is 0x0041 and becomes \000A, and 0xE9
  // has no printable ASCII form and becomes \000 followed by octal \351.
  EXPECT_NE(f.content.text().find("(\\000A\\000b\\000\\351) Tj"), std::string::npos) << f.content.text();
}

TEST(TrueTypeText, CharactersAsTheDrawingShowsThemBecomeTheCodesOfTheirGlyphs)
{
  // The codes of a text in a font that names its glyphs: each character the drawing's text
  // iterator yields, by the first code of its glyph in the font's map; a character the font
  // lacks names its missing glyph, code 0.
  const struct
  {
    const wchar_t* text;
    bool raw;
    std::vector<uint16_t> codes;
  } cases[] = {
      {L"A%%dB", false, {'A', 0xB0, 'B'}}, {L"A%%dB", true, {'A', '%', '%', 'd', 'B'}}, {L"A\u4e2d", true, {'A', 0}}};
  for (const auto& c : cases) {
    TextFixture f;
    HxGiTextStyle style;
    style.fontFile = kFont;
    style.height = 10.0;
    style.font = f.holder.textFont(style);
    // Codes are translated through the font's glyph map, so the case means nothing unless the
    // loaded font has one.
    ASSERT_TRUE(style.font && style.font->hasGlyphMapping());
    // The vector is both input and output. It starts with the characters as typed, and the call
    // replaces them in place, possibly with fewer: the five of "A%%dB" become three when %%d is
    // read as the degree sign, and stay five for raw text.
    std::vector<uint16_t> codes(c.text, c.text + std::wcslen(c.text));
    f.geometry.dc_drawunicodetext("F1", {0, 0}, {1, 0}, {0, 1}, &codes, style, c.raw);
    EXPECT_EQ(codes, c.codes) << HxString(c.text).toStdString();
  }
}

// Bold is simulated by stroking the glyphs, which adds w, j and J. These settings would outlast
// the text object, hence the q and Q around it. Italic is simulated by leaning the up axis in the
// text matrix, which adds no operator.
TEST(TrueTypeText, BoldAndItalicAreSimulatedOnlyWhereTheFaceLacksThem)
{
  const struct
  {
    const char* fontFile;
    bool bold, italic;
    const char* operators;
    // This is the tail of the text matrix "a b c d e f Tm", that is, the up axis and the origin. A
    // simulated italic moves the top by a third of the height, giving 0.333333 1 instead of 0 1.
    const char* upAxis;
  } cases[] = {
      {kFont, false, false, "BT Tm Tf Tr Tj ET ", "0 1 0 0 Tm"},
      {kFont, true, false, "q BT Tm Tf Tr w j J Tj ET Q ", "0 1 0 0 Tm"},
      {kBoldFont, true, false, "BT Tm Tf Tr Tj ET ", "0 1 0 0 Tm"},
      {kFont, false, true, "BT Tm Tf Tr Tj ET ", "0.333333 1 0 0 Tm"},
      {kBoldItalicFont, true, true, "BT Tm Tf Tr Tj ET ", "0 1 0 0 Tm"},
  };
  for (const auto& c : cases) {
    TextFixture f;
    HxGiTextStyle style;
    style.fontFile = c.fontFile;
    style.bold = c.bold;
    style.italic = c.italic;
    style.height = 10.0;
    // The font is loaded before drawing because the outcome depends on the face: with the same
    // bold style, the regular file gets strokes and the bold file does not.
    style.font = f.holder.textFont(style);
    std::vector<uint16_t> codes = {'H', 'i'};
    f.geometry.dc_drawunicodetext("F1", {0, 0}, {1, 0}, {0, 1}, &codes, style, true);
    const std::string text = f.content.text();
    EXPECT_EQ(f.operators(), c.operators) << c.fontFile << " " << c.bold << c.italic << "\n" << text;
    EXPECT_NE(text.find(c.upAxis), std::string::npos) << text;
  }
}

struct UnicodeCase
{
  const char* name;
  double widthFactor;
  bool bold;
  bool hidden;
  const char* operators;
};

// In PDF the character spacing set by Tc stays in force after ET. The stretched case therefore
// expects a second Tc after the show, besides the q and Q around the whole text.
const UnicodeCase kUnicodeCases[] = {
    {"plain", 1.0, false, false, "BT Tm Tf Tr Tj ET "},
    {"stretched spaces its characters inside q and Q", 2.0, false, false, "q BT Tm Tc Tf Tr Tj Tc ET Q "},
    {"bold of a font that names no glyphs is not simulated", 1.0, true, false, "BT Tm Tf Tr Tj ET "},
    {"hidden text is invisible and never stroked", 1.0, true, true, "BT Tm Tf Tr Tj ET "},
};

class UnicodeText : public ::testing::TestWithParam<UnicodeCase>
{};

TEST_P(UnicodeText, WritesItsOperatorsInOrder)
{
  const UnicodeCase& c = GetParam();
  TextFixture f;
  f.geometry.setHiddenText(c.hidden);
  HxGiTextStyle style;
  style.font = std::make_shared<SquareFont>();
  style.widthFactor = c.widthFactor;
  style.bold = c.bold;
  style.height = 12.0;
  std::vector<uint16_t> codes = {'H', 'i'};
  // The stretch is given twice, as the length of the u vector and as the style's width factor; the
  // two have to agree.
  f.geometry.dc_drawunicodetext("F1", {10.5, 20.25}, {c.widthFactor, 0}, {0, 1}, &codes, style, true);
  const std::string text = f.content.text();
  EXPECT_EQ(f.operators(), c.operators) << c.name << "\n" << text;
  EXPECT_NE(text.find("10.5 20.25 Tm"), std::string::npos) << "TrueType text is not rounded: " << text;
  // Rendering mode 3 shows nothing and mode 0 fills. The bold case expects 0 as well, which
  // confirms that no outline stroke was added.
  EXPECT_NE(text.find(c.hidden ? "3 Tr" : "0 Tr"), std::string::npos) << text;
  if (c.widthFactor != 1.0) {
    // The spacing has to stand directly before the font selection, and the size in Tf is the text
    // height of 12, not the stretched width.
    EXPECT_NE(text.find("0.5 Tc\n/F1 12 Tf"), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnicodeText, ::testing::ValuesIn(kUnicodeCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Type3Text, OneShowOrOneArrayOfCodesAndAdvances)
{
  TextFixture f;
  HxGiTextStyle style;
  style.shapeFont = true;
  style.height = 8.0;
  // Each code is written as a backslash and three octal digits, so two codes make eight
  // characters. The length passed to dc_drawtext counts these escaped characters, not the codes.
  const std::string codes = PdfType3Optimizer::codeText(1) + PdfType3Optimizer::codeText(2);
  EXPECT_EQ(codes, "\\001\\002");
  // Without advances the codes go out in a single Tj; with advances, as in the second call, each
  // code is followed by its own in a TJ array. The fractions of 10.7 and -3.6 are cut off towards
  // zero, giving 10 and -3.
  f.geometry.dc_drawtext("T1", {10.7, -3.6}, {1, 0}, {0, 1}, codes.data(), int(codes.size()), style, {});
  style.widthFactor = 2.0;
  f.geometry.dc_drawtext("T1", {0, 0}, {2, 0}, {0, 1}, codes.data(), int(codes.size()), style, {-250.0, -120.6});
  const std::string text = f.content.text();
  EXPECT_NE(text.find("10 -3 Tm"), std::string::npos) << "whole device units: " << text;
  EXPECT_NE(text.find("(\\001\\002) Tj"), std::string::npos) << text;
  EXPECT_NE(text.find("[(\\001) -250 (\\002) -120 ] TJ"), std::string::npos) << text;
  EXPECT_EQ(f.operators(), "BT Tr Tm Tf Tj ET BT Tr Tm Tf TJ ET ");

  // A Type 3 font of a stroke font of 8 units a height: its text matrix scales by 1000 / 8,
  // and the advances are counted in its scaled text space.
  TextFixture scaled;
  // The font must be added to the document this geometry writes for: dc_drawtext is given just its
  // resource name, and the units per height can be found only through that.
  auto font = SX_PDF::SX_PDF_HELPER_FUNCS::addType3Font(scaled.document, {"f.shx", "", 8.0}, 0, 0.5,
                                                        scaled.document.newDictionary(false));
  scaled.geometry.dc_drawtext(font.resourceName, {0, 0}, {2, 0}, {0, 1}, codes.data(), int(codes.size()), style,
                              {-250.0, -120.6});
  const std::string scaledText = scaled.content.text();
  // The u vector of length 2 gives 2 * 125 = 250, and the v vector of length 1 gives 125.
  EXPECT_NE(scaledText.find("250 0 0 125 0 0 Tm"), std::string::npos) << scaledText;
  // Dividing by the same 125 keeps the advances the same size on the page: -250 becomes -2, and
  // -120.6 becomes -0.96, which is cut to 0.
  EXPECT_NE(scaledText.find("[(\\001) -2 (\\002) 0 ] TJ"), std::string::npos) << scaledText;
}

TEST(Type3Text, RunsShareAFontAndVerticalTextShowsEachCharacterAlone)
{
  const std::string l = {char(0x8C), char(0x60), char(0x02), char(0x20)};
  const std::string file =
      PdfTest::writeFile("runs.shx", shapeFontBytes({{'L', std::string(1, char(0x02)) + char(0x84) + l}}, 8));
  for (const bool vertical : {false, true}) {
    TextFixture f;
    HxGiTextStyle style;
    style.fontFile = HxString(file.c_str());
    style.shapeFont = true;
    style.vertical = vertical;
    style.height = 16.0;
    style.font = f.holder.textFont(style);
    ASSERT_TRUE(style.font);
    // The horizontal run goes out as one show of three codes. For vertical text each character
    // gets its own text object and matrix; with this basis they move on by 16 along x, so the
    // third stands at 2 * 16 = 32.
    f.geometry.textProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"LLL", style);
    const std::string text = f.content.text();
    EXPECT_EQ(f.operators(), vertical ? "BT Tr Tm Tf Tj ET BT Tr Tm Tf Tj ET BT Tr Tm Tf Tj ET " : "BT Tr Tm Tf Tj ET ")
        << text;
    // One glyph for the three uses, each placed by the font's advance (8 of 8 units at 16),
    // through a text matrix that scales the font's 8 units a height to 1000.
    if (vertical)
      EXPECT_NE(text.find("125 0 0 125 32 0 Tm"), std::string::npos) << text;
    else
      EXPECT_NE(text.find("(\\000\\000\\000) Tj"), std::string::npos) << text;
  }
}

TEST(Type3Text, ABigFontsCharactersComeFromItAtTheMainFontsSize)
{
  // A main font of 8 units a height holding 'A', and a big font of 16 units holding the GBK
  // code of U+4E2D, named as the GBK big font is: both strokes rise a unit of 8.
  const std::string rise(1, char(0x84));
  const std::string main = PdfTest::writeFile("main.shx", shapeFontBytes({{'A', rise}}, 8));
  const std::string big = PdfTest::writeFile("gbcbig.shx", shapeFontBytes({{0xD6D0, rise}}, 16));
  TextFixture f;
  HxGiTextStyle style;
  style.fontFile = HxString(main.c_str());
  style.bigFontFile = HxString(big.c_str());
  style.shapeFont = true;
  style.height = 16.0;
  // The two fonts come by different routes: the main font is found from the whole style, the big
  // font from its file name. Both must be in the style before textProc runs.
  style.font = f.holder.textFont(style);
  style.bigFont = f.holder.shapeFont(style.bigFontFile);
  ASSERT_TRUE(style.font && style.bigFont);
  f.geometry.textProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"A\u4e2dA", style);
  // Characters of both files share one Type 3 font, which is why the big font's glyph has to be
  // brought to the main font's units.
  ASSERT_EQ(f.holder.type3Optimizer().fontCount(), 1u);
  f.holder.type3Optimizer().Optimize();
  ASSERT_EQ(f.document.fonts().size(), 1u);
  SX_PDF::PDFObject font = f.document.fonts().front()->dictionary();
  // Two glyphs: the main font's 'A', the big font's character halved to the main font's size.
  SX_PDF::PDFObject procs = font.getKey("/CharProcs");
  // 'A' is used twice but defined once. Glyphs are numbered by first appearance: 'A' is 0 and the
  // big font's character 1, which gives the codes 0, 1, 0 in the show.
  ASSERT_EQ(procs.getKeys().size(), 2u);
  EXPECT_NE(SX_PDF::PDFObjects::streamData(procs.getKey("/g0")).find("0 8 l"), std::string::npos);
  // The stroke rises 8 units in its own font of 16 units a height, so in a font of 8 units it
  // rises 8 * 8 / 16 = 4.
  EXPECT_NE(SX_PDF::PDFObjects::streamData(procs.getKey("/g1")).find("0 4 l"), std::string::npos);
  // The big font's code stands for its Unicode character in the font's ToUnicode map.
  const std::string toUnicode = SX_PDF::PDFObjects::streamData(font.getKey("/ToUnicode"));
  EXPECT_NE(toUnicode.find("<01> <4E2D>"), std::string::npos) << toUnicode;
  EXPECT_NE(f.content.text().find("(\\000\\001\\000) Tj"), std::string::npos) << f.content.text();
}
} // namespace

TEST(TextBasis, StretchesLeansAndMirrorsAsTheStyleSays)
{
  struct Case
  {
    const char* name;
    double oblique;
    bool upsideDown, backward;
    HxGeVector3d u, v;
  };
  // The plain u is height 3 times width factor 2, and v is the height alone. Leaning shifts the
  // top by 3 * tan(45 degrees) = 3 without shortening the letter's rise. Each mirroring negates
  // one axis and leaves the other.
  const Case cases[] = {
      {"plain, width factor 2", 0.0, false, false, {6, 0, 0}, {0, 3, 0}},
      {"leaning by 45 degrees", M_PI / 4, false, false, {6, 0, 0}, {3, 3, 0}},
      {"backward", 0.0, false, true, {-6, 0, 0}, {0, 3, 0}},
      {"upside down", 0.0, true, false, {6, 0, 0}, {0, -3, 0}},
  };
  for (const Case& c : cases) {
    HxGeVector3d u, v;
    hxgiCalculateTextBasis(u, v, {1, 0, 0}, {0, 1, 0}, 3.0, 2.0, c.oblique, c.upsideDown, c.backward);
    EXPECT_TRUE(u.isEqualTo(c.u) && v.isEqualTo(c.v)) << c.name << ": " << u.x << " " << v.x << " " << v.y;
  }
}

TEST(ShxGlyphStore, StrokesJoinAreasFillOverTheirHolesAndEverythingScales)
{
  struct Case
  {
    const char* name;
    double scale;
    std::function<void(PDFShxGeomStore&)> draw;
    const char* operators;
  };
  // The foot begins at (0, 4), where the bar ends, so no new move is written, though the shared
  // point is repeated. It ends at the bar's start, which closes the path.
  const HxGePoint3d bar[] = {{0, 0, 0}, {0, 4, 0}}, foot[] = {{0, 4, 0}, {2, 4, 0}, {0, 0, 0}};
  const HxGePoint3d square[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}};
  // Each loop is its vertex count followed by that many indices, and a negative count marks a
  // hole: 4 corners and a 3-point hole take 5 + 4 = 9 entries, the count passed to shellProc. In
  // the expected text each loop's vertices come out in reverse order.
  const int loops[] = {4, 0, 1, 2, 3, -3, 4, 5, 6};
  const Case cases[] = {
      {"a stroke from the end of the last continues its path, closed where it began", 1.0,
       [&](PDFShxGeomStore& s) {
         s.polylineProc(2, bar, nullptr, nullptr);
         s.polylineProc(3, foot, nullptr, nullptr);
       },
       "1 w\n1 j\n1 J\n0 0 m\n0 4 l\n0 4 l\n2 4 l\n0 0 l\nh\nS\n"},
      {"a big font's character is scaled, areas too", 0.5,
       [&](PDFShxGeomStore& s) { s.polylineProc(2, bar, nullptr, nullptr); }, "1 w\n1 j\n1 J\n0 0 m\n0 2 l\nS\n"},
      {"a hole is written first and the area filled once, even-odd", 1.0,
       [&](PDFShxGeomStore& s) { s.shellProc(7, square, 9, loops, nullptr, nullptr, nullptr); },
       "1 w\n1 j\n1 J\n2 2 m\n2 1 l\n1 1 l\n0 4 m\n4 4 l\n4 0 l\n0 0 l\nf*\n"},
  };
  for (const Case& c : cases) {
    SX_PDF::PDFContentText content;
    PDFShxGeomStore store(content);
    c.draw(store);
    // The scale is set after the strokes were stored and still applies, so it takes effect when
    // the content is written. The line width does not follow it: the half-size case also expects
    // "1 w".
    store.setScale(c.scale);
    store.fillContent(1.0);
    EXPECT_EQ(content.text(), c.operators) << c.name;
  }
  SX_PDF::PDFContentText content;
  PDFShxGeomStore store(content);
  store.setAdvance({6, 0});
  // The scale applies to the advance too: 6 * 0.5 = 3.
  store.setScale(0.5);
  EXPECT_DOUBLE_EQ(store.getCharWidth(), 3.0);
  // A circle of radius 2 about (5, 5) reaches from 3 to 7; the font reports no box itself.
  store.circleProc({5, 5, 0}, 2.0, {0, 0, 1}, nullptr);
  PDFShxGeomStore::Box box;
  // The box is in unscaled units: the scale of 0.5 is still set, yet the limits are 5 - 2 = 3 and
  // 5 + 2 = 7.
  store.CalculateBBox(box);
  EXPECT_TRUE(box.valid);
  EXPECT_NEAR(box.minX, 3.0, 1e-9);
  EXPECT_NEAR(box.maxY, 7.0, 1e-9);
  EXPECT_FALSE(store.getBBox(box));
  store.fillContent(0.5);
  EXPECT_NE(content.text().find(" c\n"), std::string::npos) << "the circle is drawn as curves: " << content.text();

  // An arc through three points is the arc about its centre; three points on a line, a stroke.
  const auto written = [](const std::function<void(PDFShxGeomStore&)>& draw) {
    // Each drawing gets a new stream and store, so two results can be compared as whole strings
    // without the strokes of an earlier glyph joining in.
    SX_PDF::PDFContentText text;
    PDFShxGeomStore glyph(text);
    draw(glyph);
    glyph.fillContent(1.0);
    return text.text();
  };
  // The three points lie on the circle of radius 2 about the origin, and passing through (0, 2)
  // fixes the upper half. That is the same arc as a start at (2, 0, 0) swept by pi about +z.
  const std::string throughPoints = written([](PDFShxGeomStore& s) {
    s.circularArcProc({2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, HxGiGeometrySimplifier::kOpenArc, nullptr);
  });
  EXPECT_EQ(throughPoints, written([](PDFShxGeomStore& s) {
              s.circularArcProc({0, 0, 0}, 2.0, {0, 0, 1}, {2, 0, 0}, M_PI, HxGiGeometrySimplifier::kOpenArc, nullptr);
            }));
  EXPECT_NE(throughPoints.find(" c\n"), std::string::npos) << throughPoints;
  // No circle passes through three points on a line, so there is no centre to compute. The middle
  // point is kept in the stroke that replaces the arc.
  EXPECT_EQ(written([](PDFShxGeomStore& s) {
              s.circularArcProc({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, HxGiGeometrySimplifier::kOpenArc, nullptr);
            }),
            "1 w\n1 j\n1 J\n0 0 m\n1 1 l\n2 2 l\nS\n");
}

namespace {

using Piece = std::pair<HxGePoint2d, HxGePoint2d>;

// A 2D export geometry that keeps the two-point lines its text draws.
class TextLineRecorder : public TextRecorder
{
public:
  explicit TextLineRecorder(uint32_t type) : TextRecorder(type) {}
  void dc_polyline(unsigned n, const HxGePoint2d* p) override
  {
    // A failed ASSERT returns from this method, so p[1] is not read when fewer than two points
    // arrive.
    ASSERT_EQ(n, 2u);
    m_pieces.emplace_back(p[0], p[1]);
  }
  std::vector<Piece> m_pieces;
};

// The pieces of line below (y -0.15 heights) and above (1.05) letters one text height wide,
// from the text's start x0 on a horizontal baseline at y 0.
std::vector<Piece> piecesAlong(double x0, double width, double height, const std::string& lines)
{
  std::vector<Piece> pieces;
  // With x0 10, width 2, height 3 and lines "^=", the first letter gives a piece from 10 to 12 at
  // y 3.15, and the second gives two from 12 to 14, at y -0.45 and then 3.15. The underline comes
  // first because '_' is tried first.
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (const auto& [mark, share] : {std::pair('_', -0.15), std::pair('^', 1.05)})
      if (lines[i] == mark || lines[i] == '=')
        pieces.emplace_back(HxGePoint2d(x0 + width * double(i), share * height),
                            HxGePoint2d(x0 + width * double(i + 1), share * height));
  return pieces;
}

void expectPieces(const std::vector<Piece>& drawn, const std::vector<Piece>& expected, const std::string& name)
{
  // On a mismatch this leaves the helper alone, before the loop could index past the shorter list;
  // the calling test goes on with its next case.
  ASSERT_EQ(drawn.size(), expected.size()) << name;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i].first.x, expected[i].first.x, 1e-9) << name << " piece " << i;
    EXPECT_NEAR(drawn[i].first.y, expected[i].first.y, 1e-9) << name << " piece " << i;
    EXPECT_NEAR(drawn[i].second.x, expected[i].second.x, 1e-9) << name << " piece " << i;
    EXPECT_NEAR(drawn[i].second.y, expected[i].second.y, 1e-9) << name << " piece " << i;
  }
}

// A text style's font file that leads to a device, a pipe, a folder, a file past a font's
// size, a file no one may read, a name too long or a file of another kind is not read (the
// export read /dev/zero until memory ran out, waited on a pipe for ever and failed whole on a
// folder): what is written in it is left out, and one note names the file and why.
TEST(TextFonts, FontFilesThatCannotBeReadAreLeftOutAndNamedOnce)
{
  std::ifstream in(kFont, std::ios::binary);
  const std::string trueType((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const struct
  {
    const char* kind;
    std::string goodBytes;
    // The size of the case's too-large file, in bytes: 300ull << 20 is 300 MiB. It has to lie
    // above what is accepted for that kind of font.
    std::uint64_t oversize;
    const char* extension;
  } kinds[] = {{"TrueType", trueType, 300ull << 20, ".ttf"},
               {"shapes", shapeFontBytes({{'A', std::string(1, char(0x84))}}, 8), 200ull << 20, ".shx"}};
  for (const auto& kind : kinds) {
    const NamedFileCases files("pdf-text", kind.goodBytes, kind.oversize, kind.extension);
    for (const NamedFileCase& c : files.cases()) {
      const std::string what = std::string(kind.kind) + ", " + c.label;
      // A new fixture for each file means that nothing loaded or noted for an earlier one can
      // affect the count of notes.
      TextFixture f;
      std::vector<HxString> notes;
      f.holder.params().m_notes = &notes;
      const HxString file(c.path.c_str());
      const auto start = std::chrono::steady_clock::now();
      // Asking a second time must give the same answer and add no second note, as happens when
      // several texts use the same font.
      for (int twice = 0; twice < 2; ++twice) {
        const bool loaded =
            kind.extension == std::string(".ttf") ? bool(f.holder.fontProgram(file)) : bool(f.holder.shapeFont(file));
        EXPECT_EQ(loaded, c.good) << what;
      }
      // The limit covers both attempts together, so a file that is read at length before being
      // refused fails here even though the result is right.
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0) << what;
      if (c.good) {
        EXPECT_TRUE(notes.empty()) << what;
        continue;
      }
      ASSERT_EQ(notes.size(), 1u) << what;
      const std::string note = notes.front().toStdString();
      // With start position 0, rfind tests whether the note begins with this text, path included.
      EXPECT_EQ(note.rfind("The font file \"" + c.path + "\" is not used (", 0), 0u) << what << ": " << note;
      EXPECT_NE(note.find(c.reason), std::string::npos) << what << ": " << note;
      EXPECT_NE(note.find("): what is written in it is left out"), std::string::npos) << what << ": " << note;
    }
  }
}
} // namespace

// Each underlined or overlined character draws its piece of the line across its advance,
// its underline first; a text that a single-byte walk gives up on draws its lines once.
TEST(TextLines, EachCharacterDrawsThePiecesItsSwitchesAndStyleCallFor)
{
  // Switches such as %%u take no place of their own: "a%%ubc%%ud" shows four characters, so its
  // expectation has four marks. The case above 127 expects exactly three pieces, so an abandoned
  // single-byte walk must leave none behind.
  const struct
  {
    const char* name;
    uint32_t deviceType;
    const wchar_t* text;
    bool underlined, overlined;
    const char* lines; // per character shown: '_' under, '^' over, '=' both, '.' neither
  } cases[] = {
      {"switched on and off", 0x01, L"a%%ubc%%ud", false, false, ".__."},
      {"under and over", 0x01, L"%%oa%%ub", false, false, "^="},
      {"the style's underline, switched off", 0x01, L"ab%%uc", true, false, "__."},
      {"the style's overline", 0x3F, L"ab", false, true, "^^"},
      {"a character above 127", 0x01, L"a\u00e9b", true, false, "___"},
      {"no lines", 0x01, L"abc", false, false, "..."},
  };
  for (const auto& c : cases) {
    TextLineRecorder geometry(c.deviceType);
    HxGiTextStyle style;
    style.font = std::make_shared<SquareFont>();
    style.height = 3.0;
    // Height 3 times 2/3 makes each letter 2 units wide, the width given to piecesAlong below.
    style.widthFactor = 2.0 / 3.0;
    style.underlined = c.underlined;
    style.overlined = c.overlined;
    geometry.textProc({10, 0, 0}, {1, 0, 0}, {0, 1, 0}, HxString(c.text), style);
    expectPieces(geometry.m_pieces, piecesAlong(10.0, 2.0, 3.0, c.lines), c.name);
  }
}

// The lines follow the text's basis: a text turned a quarter has them beside its letters.
// A raw text draws none.
TEST(TextLines, PiecesFollowTheBasisAndRawTextHasNone)
{
  TextLineRecorder geometry(0x01);
  HxGiTextStyle style;
  style.font = std::make_shared<SquareFont>();
  style.height = 3.0;
  style.underlined = true;
  geometry.textProc({10, 0, 0}, {0, 1, 0}, {-1, 0, 0}, L"ab", style);
  // Up is -x here, so 0.15 * 3 = 0.45 below the base line lies at x 10.45. The letters are 3 units
  // wide and follow each other along y.
  expectPieces(geometry.m_pieces, {{{10.45, 0}, {10.45, 3}}, {{10.45, 3}, {10.45, 6}}}, "turned");

  std::vector<Piece> pieces;
  HxString bytes;
  std::vector<uint16_t> codes;
  std::vector<HxGePoint2d> positions;
  const auto keep = [&](const HxGePoint3d& from, const HxGePoint3d& to) {
    pieces.emplace_back(HxGePoint2d(from.x, from.y), HxGePoint2d(to.x, to.y));
  };
  ASSERT_TRUE(Hx2dExportGeometry::textProcessing({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"%%uab", true, style, bytes, codes,
                                                 false, nullptr, &positions, keep));
  // Raw text is taken as typed: "%%uab" has five positions, and the style's underline draws
  // nothing.
  EXPECT_EQ(positions.size(), 5u);
  EXPECT_TRUE(pieces.empty());
  ASSERT_TRUE(Hx2dExportGeometry::textProcessing({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"%%uab", false, style, bytes, codes,
                                                 false, nullptr, nullptr, keep));
  EXPECT_EQ(pieces.size(), 0u) << "the style's underline switched off by the text";
}

// On the page the lines are stroked once whichever way the text goes out: as text, as
// geometry, or as geometry after its text output failed. An invisible copy draws none.
TEST(TextLines, ThePageStrokesTheLinesOnceAndNoneForAnInvisibleCopy)
{
  // "Ab" has two letters and so two underline pieces. The same 2 is expected by each visible
  // route, which rules out lines drawn once for the failed text output and again for the geometry.
  const struct
  {
    const char* name;
    uint32_t flags;
    bool shx, hidden;
    int asGeometry;
    int strokes;
  } cases[] = {
      {"as text", 0, false, false, 0, 2},
      {"as geometry", kTrueTypeAsGeometry, false, false, 1, 2},
      {"as geometry after the stroke font failed", 0, true, false, 1, 2},
      {"an invisible copy", 0, false, true, 0, 0},
  };
  for (const auto& c : cases) {
    TextFixture f;
    f.holder.params().m_flags = c.flags;
    f.geometry.setHiddenText(c.hidden);
    HxGiTextStyle style;
    style.fontFile = c.shx ? "missing.shx" : kFont;
    style.shapeFont = c.shx;
    style.height = 10.0;
    style.underlined = true;
    // The font object is set independently of the file name, so the advances are known even in the
    // case whose font file is missing, and its lines can still be placed.
    style.font = std::make_shared<SquareFont>();
    f.geometry.textProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"Ab", style);
    EXPECT_EQ(f.asGeometry, c.asGeometry) << c.name;
    const std::string text = f.content.text();
    int strokes = 0;
    // A stroke operator alone on its line ends one piece. The geometry callback writes nothing, so
    // the strokes counted belong to the text's lines and not to its letters.
    for (std::size_t at = text.find("\nS\n"); at != std::string::npos; at = text.find("\nS\n", at + 1))
      ++strokes;
    EXPECT_EQ(strokes, c.strokes) << c.name << "\n" << text;
    // The underline of "A", a tenth of its 10 units wide letter below the baseline.
    EXPECT_EQ(text.find("0 -1.5 m\n10 -1.5 l\nS\n") != std::string::npos, c.strokes > 0) << c.name << "\n" << text;
  }
}
