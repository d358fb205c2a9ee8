#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// A multiline text's content read into what it shows: its words, spaces, tabs, stacked
// fractions and paragraph and column breaks, each in the look its inline codes give it.
namespace dxfimport {

// The look of a piece of a multiline text.
struct MTextFormat
{
  enum Stroke : std::uint8_t
  {
    kUnderline = 1,     // \L and \l
    kOverline = 2,      // \O and \o
    kStrikeThrough = 4, // \K and \k
  };
  // Where a piece stands in a line taller than itself (\A0 to \A2).
  enum class Align : std::uint8_t
  {
    kBottom,
    kMiddle,
    kTop
  };
  // Its colour: the text's own, an index (\C: 0 by block, 256 by layer) or red, green and
  // blue (\c, which writes them blue first).
  enum class Color : std::uint8_t
  {
    kEntity,
    kIndex,
    kTrue
  };

  double height = 1.0;      // of its capitals (\H, or \H...x times the height before)
  double widthFactor = 1.0; // \W
  double tracking = 1.0;    // its letters' advances times this (\T)
  // Degrees its letters lean (\Q); not a number for its style's own angle.
  double oblique = std::numeric_limits<double>::quiet_NaN();
  std::wstring typeface; // \f or \F; empty for its style's
  bool bold = false;     // \f...|b1
  bool italic = false;   // \f...|i1
  Color color = Color::kEntity;
  int colorIndex = 0;
  std::uint32_t rgb = 0; // 0xRRGGBB
  std::uint8_t strokes = 0;
  Align align = Align::kBottom;

  // Whether letters in the two look alike: strokes and alignment aside.
  bool letteringEquals(const MTextFormat& other) const;
  bool colorEquals(const MTextFormat& other) const;
  bool operator==(const MTextFormat& other) const;
};

// How a paragraph's lines are set (\p): the indents of its first line (from its left indent),
// of its lines and of its right side and its tab stops, in the text's own capital heights,
// and how its lines align.
struct MTextParagraph
{
  enum class Align : std::uint8_t
  {
    kLeft,
    kCenter,
    kRight,
    kJustified
  };
  struct TabStop
  {
    enum class Kind : std::uint8_t
    {
      kLeft,
      kCenter,
      kRight
    };
    double at = 0.0;
    Kind kind = Kind::kLeft;
    bool operator==(const TabStop& other) const { return at == other.at && kind == other.kind; }
  };

  double firstIndent = 0.0;
  double leftIndent = 0.0;
  double rightIndent = 0.0;
  Align align = Align::kLeft;
  std::vector<TabStop> tabs;

  bool operator==(const MTextParagraph& other) const;
};

// One piece of a multiline text: a word (letters between spaces and codes), a space (also \~,
// which LibreCAD writes for each of its spaces; ezdxf breaks lines at it where a text has no
// other codes), a tab, a stack of two parts (\S: '^' one over the other, '/' over a line, '#'
// beside a slanted line), or a paragraph (\P, a line feed) or column (\N) break.
struct MTextPiece
{
  enum class Kind : std::uint8_t
  {
    kWord,
    kSpace,
    kTab,
    kStack,
    kParagraphBreak,
    kColumnBreak
  };
  Kind kind = Kind::kWord;
  std::size_t format = 0;    // in MTextContent::formats
  std::size_t paragraph = 0; // in MTextContent::paragraphs: the one in force at the piece
  std::wstring text;         // a word's letters, a stack's upper part
  std::wstring lower;        // a stack's lower part
  wchar_t stacking = 0;
};

struct MTextContent
{
  std::vector<MTextFormat> formats;
  std::vector<MTextParagraph> paragraphs;
  std::vector<MTextPiece> pieces;
  // The format and paragraph set in force at the end.
  std::size_t lastFormat = 0;
  std::size_t lastParagraph = 0;
};

// Reads a multiline text (its caret notation read) whose letters start in the format and
// paragraph given. Braces keep what the codes inside them set to themselves; a backslash
// before a backslash or brace writes it; codes this reading does not know show as they stand.
// Control characters other than tabs and line feeds show nothing; %% codes are read as in
// single-line texts.
MTextContent readMTextCodes(const std::wstring& text, const MTextFormat& format, const MTextParagraph& paragraph);

} // namespace dxfimport
