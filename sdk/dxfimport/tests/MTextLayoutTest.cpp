// Multiline texts' inline codes read into pieces in their formats, their paragraphs broken
// into lines and laid out as runs and strokes, as ezdxf's text layout engine sets them. Texts
// one unit tall measured in DejaVu Sans, the default typeface: "a" 0.84 wide, "b" 0.87, a
// space 0.44; in its bold face "a" 0.93.
#include "scene/FlowColumns.h"
#include "scene/MTextCodes.h"
#include "scene/MTextLayout.h"
#include "scene/MTextLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace dxfimport;

namespace {

MTextContent read(const std::wstring& text, MTextParagraph::Align align = MTextParagraph::Align::kLeft)
{
  MTextParagraph paragraph;
  paragraph.align = align;
  return readMTextCodes(text, MTextFormat(), paragraph);
}

std::string narrow(const std::wstring& text)
{
  return std::string(text.begin(), text.end());
}

// The format of the first word of these letters; a failure where there is none.
const MTextFormat* formatOfWord(const MTextContent& content, const std::wstring& word)
{
  for (const MTextPiece& piece : content.pieces)
    if (piece.kind == MTextPiece::Kind::kWord && piece.text == word)
      return &content.formats[piece.format];
  ADD_FAILURE() << "no word " << narrow(word);
  return nullptr;
}

// A multiline text's words go on the lines its width takes, measured as the ink of the
// default typeface: "Quantity" one unit tall is 5.9 units long, its space 0.44.
TEST(MTextLines, BreakAtSpacesWithinTheWidth)
{
  const double nan = std::nan("");
  const struct
  {
    const char* name;
    std::wstring text;
    double width;
    std::vector<std::wstring> lines;
  } cases[] = {
      {"fits", L"Quantity", 6.0, {L"Quantity"}},
      {"two words, one a line", L"Quantity Quantity", 6.0, {L"Quantity", L"Quantity"}},
      {"two words on a line", L"Quantity Quantity", 13.0, {L"Quantity Quantity"}},
      {"a word wider than the width", L"a Quantity b", 3.0, {L"a", L"Quantity", L"b"}},
      {"paragraphs kept, an empty one too", L"a b\n\nc", 100.0, {L"a b", L"", L"c"}},
      {"no width", L"Quantity Quantity", 0.0, {L"Quantity Quantity"}},
      {"a width that is no number", L"Quantity Quantity", nan, {L"Quantity Quantity"}},
      // Spaces at a break go with it; those a paragraph starts with stay, unless its first
      // word does not fit with them.
      {"spaces at a break", L"Quantity   Quantity", 6.0, {L"Quantity", L"Quantity"}},
      {"a paragraph's first spaces", L"  a b", 6.0, {L"  a b"}},
      {"first spaces its first word does not fit with", L"  Quantity", 6.0, {L"Quantity"}},
      // A word in two formats is one word; LibreCAD's spaces (\~) break as others do.
      {"a word in two colours", L"Quan{\\C1;tity} Quantity", 6.0, {L"Quantity", L"Quantity"}},
      {"LibreCAD's spaces", L"Quantity\\~Quantity", 6.0, {L"Quantity", L"Quantity"}},
  };
  for (const auto& c : cases) {
    std::vector<std::wstring> lines;
    const MTextContent content = read(c.text);
    for (const MTextLine& line : setMTextLines(content, c.width, 1.0)) {
      lines.emplace_back();
      for (const MTextLineItem& item : line.items)
        lines.back() += item.piece->kind == MTextPiece::Kind::kWord ? item.piece->text : L" ";
    }
    EXPECT_EQ(lines, c.lines) << c.name;
  }
  MTextFormat twoHigh;
  twoHigh.height = 2.0;
  const MTextContent quantityText = readMTextCodes(L"Quantity", twoHigh, {});
  const std::vector<MTextLine> quantity = setMTextLines(quantityText, 0.0, 2.0);
  ASSERT_EQ(quantity.size(), 1u);
  EXPECT_NEAR(quantity[0].ink, 2 * 5.886, 0.3) << "as ezdxf measures it";
}

// Each code sets what ezdxf's reading of it sets, for the word after it, until it is set
// again or its group ends.
TEST(MTextCodes, SetTheFormatOfTheWordsAfterThem)
{
  using Format = MTextFormat;
  const struct
  {
    const char* name;
    std::wstring text, word;
    std::function<bool(const Format&)> holds;
  } cases[] = {
      {"underline", L"a\\Lb\\lc", L"b", [](const Format& f) { return f.strokes == Format::kUnderline; }},
      {"underline ended", L"a\\Lb\\lc", L"c", [](const Format& f) { return f.strokes == 0; }},
      {"overline", L"\\Oa\\ob", L"a", [](const Format& f) { return f.strokes == Format::kOverline; }},
      {"strike-through to its group's end", L"{\\Ka}b", L"b", [](const Format& f) { return f.strokes == 0; }},
      {"strokes together", L"\\K\\La", L"a",
       [](const Format& f) { return f.strokes == (Format::kUnderline | Format::kStrikeThrough); }},
      {"colour by index", L"\\C1;a", L"a",
       [](const Format& f) { return f.color == Format::Color::kIndex && f.colorIndex == 1; }},
      {"colour by layer", L"\\C256;a", L"a", [](const Format& f) { return f.colorIndex == 256; }},
      {"an index past 256 changes nothing", L"\\C300;a", L"a",
       [](const Format& f) { return f.color == Format::Color::kEntity; }},
      {"true colour, written blue first", L"\\c16711680;a", L"a",
       [](const Format& f) { return f.color == Format::Color::kTrue && f.rgb == 0x0000FF; }},
      {"height", L"\\H2.5;a", L"a", [](const Format& f) { return f.height == 2.5; }},
      {"height times the one before", L"\\H3;\\H0.5x;a", L"a", [](const Format& f) { return f.height == 1.5; }},
      {"a height of 0 changes nothing", L"\\H0;a", L"a", [](const Format& f) { return f.height == 1.0; }},
      {"width", L"\\W0.8;a", L"a", [](const Format& f) { return f.widthFactor == 0.8; }},
      {"width times the one before", L"\\W2x;\\W2x;a", L"a", [](const Format& f) { return f.widthFactor == 4.0; }},
      {"slant", L"\\Q-12.5;a", L"a", [](const Format& f) { return f.oblique == -12.5; }},
      {"no slant of its own", L"a", L"a", [](const Format& f) { return std::isnan(f.oblique); }},
      {"tracking", L"\\T1.5;a", L"a", [](const Format& f) { return f.tracking == 1.5; }},
      {"bold and italic typeface", L"\\fArial|b1|i1|c0|p34;a", L"a",
       [](const Format& f) { return f.typeface == L"Arial" && f.bold && f.italic; }},
      {"a typeface's regular face", L"\\fArial|b1;\\fArial|b0|i0;a", L"a",
       [](const Format& f) { return f.typeface == L"Arial" && !f.bold && !f.italic; }},
      {"a font file", L"\\Fromans.shx;a", L"a", [](const Format& f) { return f.typeface == L"romans"; }},
      {"an empty typeface changes nothing", L"\\f|b1;a", L"a", [](const Format& f) { return !f.bold; }},
      {"in the middle of its line", L"\\A1;a", L"a", [](const Format& f) { return f.align == Format::Align::kMiddle; }},
      {"at the top", L"\\A2a", L"a", [](const Format& f) { return f.align == Format::Align::kTop; }},
      {"a group keeps its codes", L"{\\C1;\\H3;\\fArial|b1;a}b", L"b", [](const Format& f) { return f == Format(); }},
  };
  for (const auto& c : cases) {
    const MTextContent content = read(c.text);
    if (const MTextFormat* format = formatOfWord(content, c.word)) {
      EXPECT_TRUE(c.holds(*format)) << c.name;
    }
  }
}

// Spaces, tabs, breaks and stacks are pieces of their own; escaped backslashes and braces are
// letters, and codes no reading knows show as they stand.
TEST(MTextCodes, ReadPiecesOfText)
{
  using Kind = MTextPiece::Kind;
  const struct
  {
    const char* name;
    std::wstring text;
    std::vector<Kind> kinds;
    std::vector<std::wstring> texts; // of each piece, a stack's as upper|lower
  } cases[] = {
      {"words and spaces", L"ab  c", {Kind::kWord, Kind::kSpace, Kind::kSpace, Kind::kWord}, {L"ab", L"", L"", L"c"}},
      {"LibreCAD's space", L"a\\~b", {Kind::kWord, Kind::kSpace, Kind::kWord}, {L"a", L"", L"b"}},
      {"a tab and a line feed",
       L"a\tb\nc",
       {Kind::kWord, Kind::kTab, Kind::kWord, Kind::kParagraphBreak, Kind::kWord},
       {L"a", L"", L"b", L"", L"c"}},
      {"paragraph and column breaks",
       L"a\\Pb\\Nc",
       {Kind::kWord, Kind::kParagraphBreak, Kind::kWord, Kind::kColumnBreak, Kind::kWord},
       {L"a", L"", L"b", L"", L"c"}},
      {"a fraction", L"1\\S3/4;", {Kind::kWord, Kind::kStack}, {L"1", L"3|4"}},
      {"a tolerance, over without a line", L"\\S+0.1^-0.2;", {Kind::kStack}, {L"+0.1|-0.2"}},
      {"a slanted fraction with an escaped slash", L"\\S1\\/2#3;", {Kind::kStack}, {L"1/2|3"}},
      {"a stack without a stacking character is a word", L"\\S12;", {Kind::kWord}, {L"12"}},
      {"escaped letters", L"\\\\\\{x\\}", {Kind::kWord}, {L"\\{x}"}},
      {"an unknown code", L"\\Za", {Kind::kWord}, {L"\\Za"}},
      {"a lone backslash at the end", L"a\\", {Kind::kWord}, {L"a"}},
      {"%% codes as a single-line text's", L"%%c20%%d", {Kind::kWord}, {L"\u230020\u00B0"}},
      {"a code's number without its semicolon", L"\\H2a", {Kind::kWord}, {L"a"}},
  };
  for (const auto& c : cases) {
    const MTextContent content = read(c.text);
    std::vector<Kind> kinds;
    std::vector<std::wstring> texts;
    for (const MTextPiece& piece : content.pieces) {
      kinds.push_back(piece.kind);
      texts.push_back(piece.kind == Kind::kStack ? piece.text + L"|" + piece.lower : piece.text);
    }
    EXPECT_EQ(kinds, c.kinds) << c.name;
    EXPECT_EQ(texts, c.texts) << c.name;
  }
  const MTextContent stack = read(L"\\S1#2;");
  ASSERT_EQ(stack.pieces.size(), 1u);
  EXPECT_EQ(stack.pieces[0].stacking, L'#');
}

// A paragraph's settings: its indents and tab stops in capital heights, its alignment; they
// hold for the paragraphs after it.
TEST(MTextCodes, SetTheParagraphsAfterThem)
{
  using Stop = MTextParagraph::TabStop;
  const MTextContent content = read(L"\\pxi-1,l2,r1.5,qc,t4,c8,r12;a\\Pb\\pqr;\\Pc");
  ASSERT_GE(content.pieces.size(), 5u);
  const MTextParagraph& first = content.paragraphs.at(content.pieces[1].paragraph);
  EXPECT_EQ(first.firstIndent, -1.0);
  EXPECT_EQ(first.leftIndent, 2.0);
  EXPECT_EQ(first.rightIndent, 1.5);
  EXPECT_EQ(first.align, MTextParagraph::Align::kCenter);
  const std::vector<Stop> stops = {{4, Stop::Kind::kLeft}, {8, Stop::Kind::kCenter}, {12, Stop::Kind::kRight}};
  EXPECT_EQ(first.tabs, stops);
  const MTextParagraph& second = content.paragraphs.at(content.pieces[3].paragraph);
  EXPECT_EQ(second.align, MTextParagraph::Align::kRight);
  EXPECT_EQ(second.leftIndent, 2.0) << "kept";
  EXPECT_EQ(read(L"\\pqj;a").paragraphs.back().align, MTextParagraph::Align::kJustified);
  EXPECT_EQ(read(L"\\pqd;a").paragraphs.back().align, MTextParagraph::Align::kJustified) << "distributed";
}

struct Drawn
{
  MTextContent content;
  MTextLayout layout;
};

Drawn lay(const std::wstring& text, double width = 0.0, int attachment = 1)
{
  Drawn drawn;
  drawn.content = read(text, attachment % 3 == 2   ? MTextParagraph::Align::kCenter
                             : attachment % 3 == 0 ? MTextParagraph::Align::kRight
                                                   : MTextParagraph::Align::kLeft);
  MTextFrame frame;
  frame.width = width;
  frame.attachment = attachment;
  drawn.layout = layOutMText(drawn.content, frame);
  return drawn;
}

const MTextRun* runOf(const Drawn& drawn, const std::wstring& text)
{
  for (const MTextRun& run : drawn.layout.runs)
    if (run.text == text)
      return &run;
  ADD_FAILURE() << "no run " << narrow(text);
  return nullptr;
}

// Runs stand where ezdxf's layout engine puts their words, each line's baseline its tallest
// piece below its top; strokes run 0.2 heights below the baseline, through its middle and 0.2
// above the capitals, across the words and the spaces between them that carry them.
TEST(MTextLayout, PlacesRunsAndStrokesAsTheirCodesSay)
{
  struct Expected
  {
    std::wstring run;
    double x, y;
  };
  struct Line
  {
    double x0, y, x1;
  };
  const struct
  {
    const char* name;
    std::wstring text;
    std::vector<Expected> runs;
    std::vector<Line> strokes; // horizontal ones
  } cases[] = {
      // Struck words are runs of their own. "a " 1.28 wide, "b c " from there: 0.87 + 0.44 +
      // 0.75 + 0.44.
      {"underlined words and the space between",
       L"a \\Lb c\\l d",
       {{L"a ", 0, -1}, {L"b c ", 1.28, -1}, {L"d", 3.78, -1}},
       {{1.28, -1.2, 3.34}}},
      {"overline", L"\\Oab", {{L"ab", 0, -1}}, {{0, 0.2, 1.71}}},
      {"strike-through", L"\\Kab", {{L"ab", 0, -1}}, {{0, -0.5, 1.71}}},
      {"not past its words", L"\\La\\l b", {{L"a ", 0, -1}, {L"b", 1.28, -1}}, {{0, -1.2, 0.84}}},
      {"a colour of its own", L"a{\\C1;b}a", {{L"a", 0, -1}, {L"b", 0.84, -1}, {L"a", 1.71, -1}}, {}},
      // A line as tall as its tallest piece: "b" 2 high, its foot 2 below the top.
      {"a height", L"a\\H2;b", {{L"a", 0, -2}, {L"b", 0.84, -2}}, {}},
      {"a height times the one before", L"\\H2;a\\H0.5x;b", {{L"a", 0, -2}, {L"b", 1.68, -2}}, {}},
      {"in the middle and at the top of the line",
       L"\\H2;a\\H1;\\A1;b\\A2;a",
       {{L"a", 0, -2}, {L"b", 1.68, -1.5}, {L"a", 2.55, -1}},
       {}},
      {"a width", L"\\W2;ab", {{L"ab", 0, -1}}, {}},
      {"its letters apart by their tracking", L"\\T2;ab", {{L"a", 0, -1}, {L"b", 1.68, -1}}, {}},
      {"a bold face", L"{\\fDejaVu Sans|b1;a}a", {{L"a", 0, -1}, {L"a", 0.93, -1}}, {}},
      // A fraction over its line: 2.4 tall, its parts one unit each centred in its width.
      {"a fraction",
       L"a\\S1/22;",
       {{L"a", 0, -2.4}, {L"1", 0.84 + 0.435, -1}, {L"22", 0.84, -2.4}},
       {{0.84, -1.2, 0.84 + 1.74}}},
      {"a tolerance", L"\\S+0^-1;", {{L"+0", 0.0, -1}, {L"-1", 0.325, -2.4}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn drawn = lay(c.text);
    ASSERT_EQ(drawn.layout.runs.size(), c.runs.size());
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      const MTextRun& run = drawn.layout.runs[i];
      EXPECT_EQ(run.text, c.runs[i].run);
      EXPECT_NEAR(run.x, c.runs[i].x, 0.011) << narrow(run.text);
      EXPECT_NEAR(run.y, c.runs[i].y, 1e-9) << narrow(run.text);
    }
    ASSERT_EQ(drawn.layout.strokes.size(), c.strokes.size());
    for (std::size_t i = 0; i < c.strokes.size(); ++i) {
      const MTextStroke& stroke = drawn.layout.strokes[i];
      EXPECT_NEAR(stroke.x0, c.strokes[i].x0, 0.011);
      EXPECT_NEAR(stroke.x1, c.strokes[i].x1, 0.011);
      EXPECT_NEAR(stroke.y0, c.strokes[i].y, 1e-9);
      EXPECT_NEAR(stroke.y1, c.strokes[i].y, 1e-9);
    }
  }
  // A slanted fraction: "1" at the left on the top, "2" at the right on the foot, its line
  // across the corner between them, as long each way as half the smaller of its width and
  // height (1.74 and 2).
  const Drawn slanted = lay(L"\\S1#2;");
  ASSERT_EQ(slanted.layout.runs.size(), 2u);
  EXPECT_NEAR(slanted.layout.runs[1].x, 0.87, 1e-9);
  EXPECT_NEAR(slanted.layout.runs[1].y, -2.0, 1e-9);
  ASSERT_EQ(slanted.layout.strokes.size(), 1u);
  const MTextStroke& line = slanted.layout.strokes[0];
  EXPECT_NEAR(line.x0, 0.87 - 0.87, 1e-9);
  EXPECT_NEAR(line.y0, -1.0 - 0.87, 1e-9);
  EXPECT_NEAR(line.x1, 0.87 + 0.87, 1e-9);
  EXPECT_NEAR(line.y1, -1.0 + 0.87, 1e-9);
}

// A line of one run is left to the device to align at its point; lines of more runs start
// where their ink, as measured here, stands aligned. Paragraphs align as their settings say
// within the text's width (10), indented by theirs, a justified one's lines but its last
// widened to the width at their spaces.
TEST(MTextLayout, AlignsParagraphsInTheTextsWidth)
{
  const struct
  {
    const char* name;
    std::wstring text;
    int attachment;
    std::wstring run;
    double x;
    int alignment;
  } cases[] = {
      {"left", L"ab", 1, L"ab", 0, 0},
      {"centred on the insertion point", L"ab", 2, L"ab", 0, 1},
      {"right", L"ab", 3, L"ab", 0, 2},
      {"centred in the width", L"\\pqc;ab", 1, L"ab", 5, 1},
      {"right in the width", L"\\pqr;ab", 2, L"ab", 5, 2},
      {"left in the width", L"\\pql;ab", 3, L"ab", -10, 0},
      {"indented", L"\\pxl2;ab", 1, L"ab", 2, 0},
      {"right, indented from the right", L"\\pxr1,qr;ab", 1, L"ab", 9, 2},
      // "a" and "b" apart: ink 1.71 - 0.15 = 1.56, centred.
      {"two runs centred", L"a{\\C1;b}", 2, L"a", -0.78, 0},
  };
  for (const auto& c : cases) {
    const Drawn drawn = lay(c.text, 10.0, c.attachment);
    if (const MTextRun* run = runOf(drawn, c.run)) {
      EXPECT_NEAR(run->x, c.x, 1e-9) << c.name;
      EXPECT_EQ(run->alignment, c.alignment) << c.name;
    }
  }
  // Justified: "aa aa aa" breaks after its second word at a width of 5; the first line's
  // words stand at 0 and 5 less one's 1.68, the last line as it is.
  const Drawn justified = lay(L"\\pqj;aa aa aa", 5.0);
  ASSERT_EQ(justified.layout.runs.size(), 3u);
  EXPECT_NEAR(justified.layout.runs[1].x, 5.0 - 1.68, 1e-9);
  EXPECT_EQ(justified.layout.runs[2].alignment, 0);
  EXPECT_NEAR(justified.layout.runs[2].x, 0.0, 1e-9);
  EXPECT_LT(justified.layout.runs[2].y, justified.layout.runs[0].y);
}

// Tabs run to the paragraph's own stops, left, centred or right, then to one every 4 heights.
TEST(MTextLayout, TabsRunToTheParagraphsStops)
{
  const struct
  {
    const char* name;
    std::wstring text;
    double x; // of the run after the tab
  } cases[] = {
      {"a left stop", L"\\pxt3;a\tb", 3},           {"a centred stop", L"\\pxtc3;a\tbb", 3 - 0.87},
      {"a right stop", L"\\pxtr3;a\tbb", 3 - 1.74}, {"past the last stop, every 4 heights", L"\\pxt1;aaa\tb", 4},
      {"no stops of its own", L"a\tb", 4},
  };
  for (const auto& c : cases) {
    const Drawn drawn = lay(c.text);
    ASSERT_EQ(drawn.layout.runs.size(), 2u) << c.name;
    EXPECT_NEAR(drawn.layout.runs[1].x, c.x, 1e-9) << c.name;
  }
}

// However a text's columns are counted (the count set, one height per column, the width of
// them all), a file that asks for more than any drawing sets is held to 1,000 of them.
TEST(FlowColumns, AFileAskingForMoreColumnsThanAnyDrawingSetsIsHeldToTheBound)
{
  constexpr int kAsked = 1500;
  const auto group = [](int code, double value) {
    std::ostringstream text;
    text << value;
    return DxfGroup{code, text.str()};
  };
  const auto embedded = [&](std::vector<DxfGroup> groups) {
    DxfRecord text;
    text.type = "MTEXT";
    text.groups = {{101, "Embedded Object"}, group(71, 2), group(44, 10), group(45, 1), group(41, 5)};
    text.groups.insert(text.groups.end(), groups.begin(), groups.end());
    return text;
  };
  std::vector<DxfGroup> heights;
  for (int i = 0; i < kAsked; ++i)
    heights.push_back(group(46, 5));
  DxfRecord extended;
  extended.type = "MTEXT";
  extended.groups = {{1001, "ACAD"}, {1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN"}};
  for (const auto& [code, value] : std::vector<std::pair<int, double>>{{75, 2}, {76, kAsked}, {48, 10}, {49, 1}})
    extended.groups.insert(extended.groups.end(), {group(1070, code), group(1070, value)});
  const struct
  {
    const char* name;
    DxfRecord text;
  } cases[] = {
      {"the embedded object's count", embedded({group(72, kAsked)})},
      {"a height per column", embedded(heights)},
      {"the width of them all", embedded({group(42, kAsked * 11.0 - 1.0)})},
      {"the extended data's count", extended},
  };
  for (const auto& c : cases) {
    const FlowColumns columns = flowColumnsOf(c.text);
    EXPECT_EQ(columns.count, 1000u) << c.name;
    EXPECT_DOUBLE_EQ(columns.width, 10.0) << c.name;
  }
}

} // namespace
