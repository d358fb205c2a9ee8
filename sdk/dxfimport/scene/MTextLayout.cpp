// A multiline text's lines placed in its columns, and the runs and strokes they draw.
#include "scene/MTextLayout.h"

#include "scene/MTextLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dxfimport {
namespace {

// A line's baseline stands this many times its height below the one before at the default
// spacing.
constexpr double kLineSpacing = 5.0 / 3.0;

// Where strokes stand above their letters' baseline, in the letters' heights.
struct StrokeKind
{
  MTextFormat::Stroke stroke;
  double at;
};
constexpr StrokeKind kStrokeKinds[] = {
    {MTextFormat::kUnderline, -0.2}, {MTextFormat::kStrikeThrough, 0.5}, {MTextFormat::kOverline, 1.2}};

bool isSpace(const MTextLineItem& item)
{
  return item.piece->kind == MTextPiece::Kind::kSpace;
}

bool isContent(const MTextLineItem& item)
{
  return item.piece->kind == MTextPiece::Kind::kWord || item.piece->kind == MTextPiece::Kind::kStack;
}

// Where a paragraph's line stands in its column: the point it is aligned at, the share of its
// ink before that point, and the mode a line drawn as one run takes there.
struct LineAnchor
{
  double x = 0.0;
  double share = 0.0;
  int mode = 0;
};

LineAnchor anchorOf(const MTextLine& line, double left, double width)
{
  switch (line.paragraph->align) {
  case MTextParagraph::Align::kCenter:
    return {left + line.indent + (width - line.indent - line.rightIndent) / 2.0, 0.5, 1};
  case MTextParagraph::Align::kRight: return {left + width - line.rightIndent, 1.0, 2};
  default: return {left + line.indent, 0.0, 0};
  }
}

class LinePlacer
{
public:
  LinePlacer(const MTextContent& content, MTextLayout& out) : m_content(content), m_out(out) {}

  // The line in the column from `left`, `width` wide, its top at `top`.
  void place(const MTextLine& line, double left, double width, double top)
  {
    const LineAnchor anchor = anchorOf(line, left, width);
    const double start = anchor.x - anchor.share * line.ink;
    const std::size_t firstRun = m_out.runs.size();
    bool oneRun = !line.stretched;
    bool open = false; // the last run may take the next letters
    for (const MTextLineItem& item : line.items) {
      const double baseline = topOf(item, line, top) - item.height;
      switch (item.piece->kind) {
      case MTextPiece::Kind::kTab: open = oneRun = false; break;
      case MTextPiece::Kind::kStack:
        stack(item, start + item.x, topOf(item, line, top));
        open = oneRun = false;
        break;
      default:
        // A justified line's widened spaces show nothing; its words stand apart.
        if (line.stretched && isSpace(item))
          break;
        if (item.format->tracking != 1.0) {
          trackedLetters(item, start + item.x, baseline);
          open = oneRun = false;
        } else {
          open = letters(item, start + item.x, baseline, open) && !line.stretched;
        }
        break;
      }
    }
    // A line of one run is aligned by the device, at its own measure of the letters.
    if (oneRun && m_out.runs.size() == firstRun + 1) {
      m_out.runs.back().x = anchor.x;
      m_out.runs.back().alignment = anchor.mode;
    }
    strokes(line, start, top);
  }

private:
  // The top of a piece in its line: on the line's foot, its middle or its top as its format
  // aligns it.
  static double topOf(const MTextLineItem& item, const MTextLine& line, double top)
  {
    const MTextFormat::Align align = item.format->align;
    if (align == MTextFormat::Align::kTop)
      return top;
    return top + (item.height - line.height) * (align == MTextFormat::Align::kMiddle ? 0.5 : 1.0);
  }

  void addRun(const std::wstring& text, std::size_t format, double x, double y)
  {
    if (text.empty())
      return;
    MTextRun run;
    run.text = text;
    run.format = format;
    run.x = x;
    run.y = y;
    m_out.runs.push_back(std::move(run));
  }

  // A word's or space's letters: on the open run where they look alike on its baseline, else
  // a run of their own; true, as the run stays open. A word struck otherwise than the run's
  // words starts a run of its own, so that its strokes start where its letters do whatever
  // typeface draws them.
  bool letters(const MTextLineItem& item, double x, double baseline, bool open)
  {
    const bool space = isSpace(item);
    const std::wstring text = space ? std::wstring(L" ") : item.piece->text;
    if (open && !m_out.runs.empty()) {
      MTextRun& last = m_out.runs.back();
      if (last.y == baseline && m_content.formats.at(last.format).letteringEquals(*item.format) &&
          (space || item.format->strokes == m_openStrokes)) {
        last.text += text;
        return true;
      }
    }
    addRun(text, item.piece->format, x, baseline);
    m_openStrokes = item.format->strokes;
    return true;
  }

  // Letters spaced by their tracking stand each on its own.
  void trackedLetters(const MTextLineItem& item, double x, double baseline)
  {
    const std::wstring text = isSpace(item) ? std::wstring(L" ") : item.piece->text;
    for (const wchar_t letter : text) {
      const std::wstring one(1, letter);
      addRun(one, item.piece->format, x, baseline);
      x += wordWidth(one, *item.format);
    }
  }

  // A stack's parts, and its line: parts one over the other centred in its width, the upper
  // on the top and the lower on the foot; parts beside a slanted line, the upper at the left.
  void stack(const MTextLineItem& item, double x, double top)
  {
    const MTextPiece& piece = *item.piece;
    const MTextStackSize size = stackSize(piece, *item.format);
    const double height = item.format->height;
    if (piece.stacking == L'#') {
      addRun(piece.text, piece.format, x, top - height);
      addRun(piece.lower, piece.format, x + size.width - size.lower, top - size.height);
      const double reach = std::min(size.width, size.height) / 2.0;
      const double cx = x + size.upper, cy = top - height;
      m_out.strokes.push_back({cx - reach, cy - reach, cx + reach, cy + reach, piece.format});
      return;
    }
    addRun(piece.text, piece.format, x + (size.width - size.upper) / 2.0, top - height);
    addRun(piece.lower, piece.format, x + (size.width - size.lower) / 2.0, top - size.height);
    if (piece.stacking == L'/')
      m_out.strokes.push_back({x, top - size.height / 2.0, x + size.width, top - size.height / 2.0, piece.format});
  }

  // Each word's strokes across it, run on across the spaces after it that carry them up to
  // the next word; strokes that meet in one colour are one line.
  void strokes(const MTextLine& line, double start, double top)
  {
    const std::size_t none = std::size_t(-1);
    std::size_t last[std::size(kStrokeKinds)] = {none, none, none};
    const std::vector<MTextLineItem>& items = line.items;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const MTextLineItem& item = items[k];
      if (item.piece->kind != MTextPiece::Kind::kWord || item.format->strokes == 0)
        continue;
      const double baseline = topOf(item, line, top) - item.height;
      for (std::size_t s = 0; s < std::size(kStrokeKinds); ++s) {
        const StrokeKind& kind = kStrokeKinds[s];
        if (!(item.format->strokes & kind.stroke))
          continue;
        const double x0 = start + item.x;
        double x1 = x0 + item.width;
        std::size_t next = k + 1;
        while (next < items.size() && isSpace(items[next]) && (items[next].format->strokes & kind.stroke))
          ++next;
        if (next > k + 1 && next < items.size() && isContent(items[next]))
          x1 = start + items[next].x;
        const double y = baseline + kind.at * item.format->height;
        if (last[s] != none) {
          MTextStroke& joined = m_out.strokes[last[s]];
          if (joined.y1 == y && std::fabs(joined.x1 - x0) <= 1e-9 * std::max(1.0, std::fabs(x0)) &&
              m_content.formats.at(joined.format).colorEquals(*item.format)) {
            joined.x1 = x1;
            continue;
          }
        }
        last[s] = m_out.strokes.size();
        m_out.strokes.push_back({x0, y, x1, y, item.piece->format});
      }
    }
  }

  const MTextContent& m_content;
  MTextLayout& m_out;
  // The strokes of the words of the run open.
  std::uint8_t m_openStrokes = 0;
};

// The height of a column's lines from its first line's top to its last line's foot.
std::vector<double> columnHeights(std::size_t columns, const std::vector<std::size_t>& columnOf,
                                  const std::vector<double>& heights, const std::vector<double>& leadings)
{
  std::vector<double> block(columns, 0.0);
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const bool lastInColumn = i + 1 == heights.size() || columnOf[i + 1] != columnOf[i];
    block[columnOf[i]] += lastInColumn ? heights[i] : leadings[i];
  }
  return block;
}

} // namespace

MTextLayout layOutMText(const MTextContent& content, const MTextFrame& frame)
{
  MTextLayout out;
  if (!(frame.height > 0.0) || !std::isfinite(frame.height))
    return out;
  const FlowColumns& flow = frame.columns;
  const bool inColumns = flow.count > 1;
  const std::vector<MTextLine> lines = setMTextLines(content, inColumns ? flow.width : frame.width, frame.height);
  std::vector<double> heights, leadings;
  std::vector<std::size_t> parts;
  double widest = 0.0;
  for (const MTextLine& line : lines) {
    heights.push_back(line.height);
    leadings.push_back(line.height * kLineSpacing * frame.lineSpacing);
    parts.push_back(line.part);
    widest = std::max(widest, line.indent + line.ink + line.rightIndent);
  }
  const std::vector<std::size_t> columnOf = columnOfEachLine(flow, heights, leadings, parts);
  // A text that sets no width is as wide as its widest line.
  const double columnWidth = inColumns                                         ? flow.width
                             : frame.width > 0.0 && std::isfinite(frame.width) ? frame.width
                                                                               : widest;
  const double total = inColumns ? double(flow.count) * flow.width + double(flow.count - 1) * flow.gutter : columnWidth;
  // Attachment 1 to 9: top, middle or bottom row; left, centre or right column.
  const int attachment = std::clamp(frame.attachment, 1, 9);
  const int row = (attachment - 1) / 3, column = (attachment - 1) % 3;
  const double left = -total * 0.5 * double(column);
  const std::vector<double> blocks = columnHeights(flow.count, columnOf, heights, leadings);
  LinePlacer placer(content, out);
  double top = 0.0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t c = columnOf[i];
    // Each column is a block of its own lines, one column width and gutter further along.
    if (i == 0 || columnOf[i - 1] != c)
      top = row == 0 ? 0.0 : row == 1 ? blocks[c] / 2.0 : blocks[c];
    placer.place(lines[i], left + double(c) * (flow.width + flow.gutter), columnWidth, top);
    top -= leadings[i];
  }
  return out;
}

} // namespace dxfimport
