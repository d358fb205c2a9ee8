// A multiline text's paragraphs broken into lines at their width.
#include "scene/MTextLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dxfimport {
namespace {

// The advances of the codes 32 to 126 in hundredths of the capitals' height, as the viewer's
// default typeface (DejaVu Sans) sets them in its book and its bold face; the drawing's own
// font is not known here, and this one is drawn where it is missing. Wider than most drawing
// fonts, so that lines broken at these advances keep within their width.
constexpr unsigned char kAdvances[95] = {
    44, 55,  63, 115, 87,  130, 107, 38,  54,  54, 69, 115, 44,  49, 44,  46,  87,  87, 87, 87, 87, 87,  87,  87,
    87, 87,  46, 46,  115, 115, 115, 73,  137, 94, 94, 96,  106, 87, 79,  106, 103, 40, 40, 90, 76, 118, 103, 108,
    83, 108, 95, 87,  84,  100, 94,  136, 94,  84, 94, 54,  46,  54, 115, 69,  69,  84, 87, 75, 87, 84,  48,  87,
    87, 38,  38, 79,  38,  134, 87,  84,  87,  87, 56, 71,  54,  87, 81,  112, 81,  81, 72, 87, 46, 87,  115};
constexpr unsigned char kBoldAdvances[95] = {
    48,  63,  71,  115, 95,  137, 120, 42,  63,  63,  72,  115, 52,  57, 52,  50,  95,  95, 95, 95,  95, 95,  95,  95,
    95,  95,  55,  55,  115, 115, 115, 80,  137, 106, 105, 101, 114, 94, 94,  113, 115, 51, 51, 106, 87, 137, 115, 117,
    101, 117, 106, 99,  94,  111, 106, 151, 106, 99,  99,  63,  50,  63, 115, 69,  69,  93, 98, 81,  98, 93,  60,  98,
    98,  47,  47,  91,  47,  143, 98,  94,  98,  98,  68,  82,  66,  98, 89,  127, 88,  89, 80, 98,  50, 98,  115};
// Letters past the tables: about a capital's width.
constexpr double kOtherAdvance = 1.0;
// Tab stops every 4 heights past the paragraph's own.
constexpr double kTabStop = 4.0;
// A line's ink starts a side bearing after its first advance begins and ends one before its
// last ends; what must fit the width is the ink.
constexpr double kSideBearings = 0.15;
// Stacked parts one over the other stand this many times their heights tall.
constexpr double kStackSpread = 1.2;

bool isSpace(const MTextPiece& piece)
{
  return piece.kind == MTextPiece::Kind::kSpace;
}

bool isContent(const MTextPiece& piece)
{
  return piece.kind == MTextPiece::Kind::kWord || piece.kind == MTextPiece::Kind::kStack;
}

// A paragraph's pieces, its settings, the letters of the break that ends it and the part of
// the text (between column breaks) it lies in.
struct Paragraph
{
  std::vector<const MTextPiece*> pieces;
  const MTextParagraph* settings = nullptr;
  const MTextFormat* breakFormat = nullptr;
  std::size_t part = 0;
};

std::vector<Paragraph> paragraphsOf(const MTextContent& content)
{
  std::vector<Paragraph> paragraphs(1);
  for (const MTextPiece& piece : content.pieces) {
    const bool column = piece.kind == MTextPiece::Kind::kColumnBreak;
    if (piece.kind != MTextPiece::Kind::kParagraphBreak && !column) {
      paragraphs.back().pieces.push_back(&piece);
      continue;
    }
    paragraphs.back().settings = &content.paragraphs.at(piece.paragraph);
    paragraphs.back().breakFormat = &content.formats.at(piece.format);
    const std::size_t part = paragraphs.back().part + (column ? 1 : 0);
    paragraphs.emplace_back();
    paragraphs.back().part = part;
  }
  paragraphs.back().settings = &content.paragraphs.at(content.lastParagraph);
  paragraphs.back().breakFormat = &content.formats.at(content.lastFormat);
  return paragraphs;
}

class LineSetter
{
public:
  LineSetter(const MTextContent& content, double width, double height, std::vector<MTextLine>& lines)
      : m_content(content), m_width(width > 0.0 && std::isfinite(width) ? width : 0.0), m_height(height), m_lines(lines)
  {}

  // Greedily: each word goes on the line where its ink still fits the width, else it starts
  // the next; the spaces before it go with the break, as those a paragraph starts with do
  // where its first word does not fit with them (ezdxf wraps lines so).
  void set(const Paragraph& paragraph)
  {
    const std::size_t first = m_lines.size();
    const std::vector<const MTextPiece*>& pieces = paragraph.pieces;
    MTextLine line = startLine(paragraph, true);
    bool holdsWord = false;
    for (std::size_t i = 0; i < pieces.size();) {
      const std::size_t spaces = i;
      while (i < pieces.size() && pieces[i]->kind == MTextPiece::Kind::kSpace)
        ++i;
      const std::size_t word = i;
      while (i < pieces.size() && pieces[i]->kind != MTextPiece::Kind::kSpace)
        ++i;
      const std::size_t kept = line.items.size();
      const double keptWidth = line.width;
      place(line, pieces, spaces, i);
      if (word == i || m_width == 0.0 || inkOf(line) <= m_width - line.indent - line.rightIndent) {
        holdsWord = holdsWord || word < i;
        continue;
      }
      // The word starts a line, or stands on the first without the spaces before it.
      line.items.resize(kept);
      line.width = keptWidth;
      if (holdsWord) {
        finish(paragraph, line);
        line = startLine(paragraph, false);
      }
      place(line, pieces, word, i);
      holdsWord = true;
    }
    finish(paragraph, line);
    if (paragraph.settings->align == MTextParagraph::Align::kJustified && m_width > 0.0)
      for (std::size_t k = first; k + 1 < m_lines.size(); ++k)
        justify(m_lines[k]);
  }

private:
  MTextLine startLine(const Paragraph& paragraph, bool first) const
  {
    MTextLine line;
    line.paragraph = paragraph.settings;
    line.part = paragraph.part;
    const MTextParagraph& settings = *paragraph.settings;
    line.indent = (settings.leftIndent + (first ? settings.firstIndent : 0.0)) * m_height;
    line.rightIndent = settings.rightIndent * m_height;
    return line;
  }

  static double bearingOf(const MTextFormat& format) { return kSideBearings * format.height * format.widthFactor; }

  static double inkOf(const MTextLine& line)
  {
    return line.items.empty() ? 0.0 : std::max(line.width - bearingOf(*line.items.back().format), 0.0);
  }

  double widthOf(const MTextPiece& piece) const
  {
    const MTextFormat& format = m_content.formats.at(piece.format);
    switch (piece.kind) {
    case MTextPiece::Kind::kWord: return wordWidth(piece.text, format);
    case MTextPiece::Kind::kStack: return stackSize(piece, format).width;
    case MTextPiece::Kind::kTab: return 0.0;
    default: return wordWidth(L" ", format);
    }
  }

  // Appends the pieces from `from` to `to` at the line's pen.
  void place(MTextLine& line, const std::vector<const MTextPiece*>& pieces, std::size_t from, std::size_t to) const
  {
    for (std::size_t k = from; k < to; ++k) {
      const MTextPiece& piece = *pieces[k];
      MTextLineItem item;
      item.piece = &piece;
      item.format = &m_content.formats.at(piece.format);
      item.x = line.width;
      if (piece.kind == MTextPiece::Kind::kTab) {
        // What follows the tab up to the next one stands at its stop.
        double segment = 0.0;
        for (std::size_t next = k + 1; next < to && pieces[next]->kind != MTextPiece::Kind::kTab; ++next)
          segment += widthOf(*pieces[next]);
        item.width = tabbed(line, segment) - line.width;
      } else {
        item.width = widthOf(piece);
        item.height =
            piece.kind == MTextPiece::Kind::kStack ? stackSize(piece, *item.format).height : item.format->height;
      }
      line.width += item.width;
      line.items.push_back(item);
    }
  }

  // Where the pen goes at a tab before `segment` of letters: the next of the paragraph's stops
  // that the segment can start from (left), be centred on or end at (right), else the next
  // default stop past them.
  double tabbed(const MTextLine& line, double segment) const
  {
    const double at = line.indent + line.width;
    using Kind = MTextParagraph::TabStop::Kind;
    const std::vector<MTextParagraph::TabStop>& tabs = line.paragraph->tabs;
    for (const MTextParagraph::TabStop& stop : tabs) {
      const double position = stop.at * m_height;
      const double before = stop.kind == Kind::kCenter ? segment / 2.0 : stop.kind == Kind::kRight ? segment : 0.0;
      if (position > at + before)
        return position - before - line.indent;
    }
    const double step = kTabStop * m_height;
    const double from = std::max(at, tabs.empty() ? 0.0 : tabs.back().at * m_height);
    if (!(step > 0.0) || !std::isfinite(from / step))
      return line.width;
    return (std::floor(from / step) + 1.0) * step - line.indent;
  }

  // A line is as tall as its tallest word or stack; one of nothing but spaces as its spaces,
  // an empty one as the letters of its paragraph's break.
  void finish(const Paragraph& paragraph, MTextLine& line)
  {
    double content = 0.0, spaces = 0.0;
    for (const MTextLineItem& item : line.items) {
      if (isContent(*item.piece))
        content = std::max(content, item.height);
      else if (isSpace(*item.piece))
        spaces = std::max(spaces, item.height);
    }
    line.height = content > 0.0 ? content : spaces > 0.0 ? spaces : paragraph.breakFormat->height;
    line.ink = inkOf(line);
    m_lines.push_back(std::move(line));
  }

  // Widens a justified line's spaces after its last tab until its pen reaches its width.
  void justify(MTextLine& line) const
  {
    std::size_t from = 0, growable = 0;
    for (std::size_t k = 0; k < line.items.size(); ++k)
      if (line.items[k].piece->kind == MTextPiece::Kind::kTab)
        from = k + 1;
    for (std::size_t k = from; k < line.items.size(); ++k)
      growable += isSpace(*line.items[k].piece) ? 1 : 0;
    const double extra = m_width - line.indent - line.rightIndent - line.width;
    if (growable == 0 || !(extra > 1e-9))
      return;
    const double grow = extra / double(growable);
    double shift = 0.0;
    for (std::size_t k = from; k < line.items.size(); ++k) {
      MTextLineItem& item = line.items[k];
      item.x += shift;
      if (isSpace(*item.piece)) {
        item.width += grow;
        shift += grow;
      }
    }
    line.width += extra;
    line.ink += extra;
    line.stretched = true;
  }

  const MTextContent& m_content;
  const double m_width;
  const double m_height;
  std::vector<MTextLine>& m_lines;
};

} // namespace

double letterAdvance(wchar_t letter, bool bold)
{
  const auto code = static_cast<std::uint32_t>(letter);
  if (code < 32 || code >= 127)
    return kOtherAdvance;
  return (bold ? kBoldAdvances : kAdvances)[code - 32] / 100.0;
}

double wordWidth(const std::wstring& word, const MTextFormat& format)
{
  double advances = 0.0;
  for (const wchar_t letter : word)
    advances += letterAdvance(letter, format.bold);
  return advances * format.height * format.widthFactor * format.tracking;
}

MTextStackSize stackSize(const MTextPiece& stack, const MTextFormat& format)
{
  MTextStackSize size;
  size.upper = wordWidth(stack.text, format);
  size.lower = wordWidth(stack.lower, format);
  const bool slanted = stack.stacking == L'#';
  size.width = slanted ? size.upper + size.lower : std::max(size.upper, size.lower);
  size.height = (slanted ? 1.0 : kStackSpread) * 2.0 * format.height;
  return size;
}

std::vector<MTextLine> setMTextLines(const MTextContent& content, double width, double height)
{
  std::vector<MTextLine> lines;
  LineSetter setter(content, width, height, lines);
  for (const Paragraph& paragraph : paragraphsOf(content))
    setter.set(paragraph);
  return lines;
}

} // namespace dxfimport
