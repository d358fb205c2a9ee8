// Multiline texts broken into lines at their reference width.
#include "scene/MTextLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dxfimport {
namespace {

// The advances of the codes 32 to 126 in hundredths of the capitals' height, as the viewer's
// default typeface (DejaVu Sans) sets them; the drawing's own font is not known here, and this
// one is drawn where it is missing. Wider than most drawing fonts, so that lines broken at
// these advances keep within their width.
constexpr unsigned char kAdvances[95] = {
    44, 55,  63, 115, 87,  130, 107, 38,  54,  54, 69, 115, 44,  49, 44,  46,  87,  87, 87, 87, 87, 87,  87,  87,
    87, 87,  46, 46,  115, 115, 115, 73,  137, 94, 94, 96,  106, 87, 79,  106, 103, 40, 40, 90, 76, 118, 103, 108,
    83, 108, 95, 87,  84,  100, 94,  136, 94,  84, 94, 54,  46,  54, 115, 69,  69,  84, 87, 75, 87, 84,  48,  87,
    87, 38,  38, 79,  38,  134, 87,  84,  87,  87, 56, 71,  54,  87, 81,  112, 81,  81, 72, 87, 46, 87,  115};
// Letters past the table: about a capital's width.
constexpr double kOtherAdvance = 1.0;
// Tab stops every 4 heights.
constexpr double kTabStop = 4.0;
// A line's ink starts a side bearing after its first advance begins and ends one before its
// last ends; what must fit the width is the ink.
constexpr double kSideBearings = 0.15;

double nextTabStop(double along)
{
  return (std::floor(along / kTabStop) + 1.0) * kTabStop;
}

double advanceOf(wchar_t letter)
{
  const auto code = static_cast<std::uint32_t>(letter);
  return code >= 32 && code < 127 ? kAdvances[code - 32] / 100.0 : kOtherAdvance;
}

void appendParagraph(const std::wstring& paragraph, double width, double height, double widthFactor,
                     std::vector<std::wstring>& lines)
{
  if (!(width > 0.0) || !std::isfinite(width) || lineLength(paragraph, height, widthFactor) <= width) {
    lines.push_back(paragraph);
    return;
  }
  std::wstring line;
  std::size_t at = 0;
  while (at <= paragraph.size()) {
    const std::size_t space = paragraph.find(L' ', at);
    const std::size_t end = space == std::wstring::npos ? paragraph.size() : space;
    const std::wstring word = paragraph.substr(at, end - at);
    const std::wstring longer = line.empty() ? word : line + L' ' + word;
    if (!line.empty() && lineLength(longer, height, widthFactor) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    if (space == std::wstring::npos)
      break;
    at = space + 1;
  }
  lines.push_back(line);
}

} // namespace

double lineLength(const std::wstring& line, double height, double widthFactor)
{
  double length = 0.0; // in heights
  for (const wchar_t letter : line)
    length = letter == L'\t' ? nextTabStop(length) : length + advanceOf(letter) * widthFactor;
  return std::max(length - kSideBearings * widthFactor, 0.0) * height;
}

std::vector<TabbedRun> tabbedRuns(const std::wstring& line, double height, double widthFactor)
{
  std::vector<TabbedRun> runs(1);
  double along = 0.0; // in heights
  for (const wchar_t letter : line) {
    if (letter != L'\t') {
      runs.back().text.push_back(letter);
      along += advanceOf(letter) * widthFactor;
      continue;
    }
    along = nextTabStop(along);
    runs.push_back(TabbedRun{along * height, std::wstring()});
  }
  return runs;
}

std::vector<std::wstring> mtextLines(const std::wstring& text, double width, double height, double widthFactor)
{
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find(L'\n', start);
    appendParagraph(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start), width, height,
                    widthFactor, lines);
    if (end == std::wstring::npos)
      break;
    start = end + 1;
  }
  return lines;
}

} // namespace dxfimport
