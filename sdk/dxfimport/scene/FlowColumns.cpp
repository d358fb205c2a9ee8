#include "scene/FlowColumns.h"

#include <algorithm>
#include <cmath>

namespace dxfimport {
namespace {

// More columns than any drawing sets; a file that says more is held to it.
constexpr long long kMostColumns = 1000;

// The groups between ACAD_MTEXT_COLUMN_INFO_BEGIN and its end in the "ACAD" extended data.
std::vector<const DxfGroup*> columnInfo(const DxfRecord& text)
{
  std::vector<const DxfGroup*> info;
  bool inAcad = false, inInfo = false;
  for (const DxfGroup& g : text.groups) {
    if (g.code == 1001) {
      inAcad = g.value == "ACAD";
      inInfo = false;
    } else if (inAcad && g.code == 1000) {
      inInfo = g.value == "ACAD_MTEXT_COLUMN_INFO_BEGIN";
    } else if (inInfo) {
      info.push_back(&g);
    }
  }
  return info;
}

double realOf(const DxfGroup* g)
{
  double value = 0.0;
  return parseReal(g->value, value) ? value : 0.0;
}

long long integerOf(const DxfGroup* g)
{
  long long value = 0;
  return parseInteger(g->value, value) ? value : 0;
}

// The columns of AutoCAD 2018's embedded object; a count of 1 when it sets none.
FlowColumns embeddedColumns(const DxfRecord& text)
{
  FlowColumns columns;
  bool embedded = false, autoHeight = false;
  long long type = 0, count = 0;
  double definedHeight = 0.0, totalWidth = 0.0;
  std::vector<double> heights;
  for (const DxfGroup& g : text.groups) {
    if (g.code == 101) {
      embedded = true;
      continue;
    }
    double value = 0.0;
    if (!embedded || g.code >= 1000 || !parseReal(g.value, value))
      continue;
    switch (g.code) {
    case 71: type = std::llround(std::clamp(value, 0.0, 2.0)); break;
    case 72: count = std::llround(std::clamp(value, 0.0, double(kMostColumns))); break;
    case 44: columns.width = value; break;
    case 45: columns.gutter = value; break;
    case 73: autoHeight = value != 0.0; break;
    case 41: definedHeight = value; break;
    case 42: totalWidth = value; break;
    case 46: heights.push_back(value); break;
    default: break;
    }
  }
  if (type == 0 || !std::isfinite(columns.width) || columns.width <= 0.0)
    return FlowColumns{};
  if (!std::isfinite(columns.gutter) || columns.gutter < 0.0)
    columns.gutter = 0.0;
  // Dynamic columns of the defined height leave their count to the width of them all.
  if (count == 0 && !heights.empty())
    count = std::min((long long)heights.size(), kMostColumns);
  if (count == 0 && std::isfinite(totalWidth) && totalWidth > 0.0)
    count = std::llround(
        std::clamp((totalWidth + columns.gutter) / (columns.width + columns.gutter), 0.0, double(kMostColumns)));
  if (count < 2)
    return FlowColumns{};
  columns.count = std::size_t(count);
  if (autoHeight || heights.empty())
    columns.heights.assign(columns.count, definedHeight > 0.0 ? definedHeight : text.real(46));
  else
    columns.heights = heights;
  return columns;
}

} // namespace

FlowColumns flowColumnsOf(const DxfRecord& text)
{
  // Each value follows its code as a 1070; the heights follow their count.
  const std::vector<const DxfGroup*> info = columnInfo(text);
  if (info.empty())
    return embeddedColumns(text);
  long long type = 0, count = 1, autoHeight = 1;
  FlowColumns columns;
  std::vector<double> heights;
  for (std::size_t i = 0; i + 1 < info.size(); i += 2) {
    const long long code = integerOf(info[i]);
    const DxfGroup* value = info[i + 1];
    if (code == 75)
      type = integerOf(value);
    else if (code == 76)
      count = integerOf(value);
    else if (code == 79)
      autoHeight = integerOf(value);
    else if (code == 48)
      columns.width = realOf(value);
    else if (code == 49)
      columns.gutter = realOf(value);
    else if (code == 50) {
      const long long listed = std::clamp<long long>(integerOf(value), 0, (long long)(info.size() - i - 2));
      for (long long k = 0; k < listed; ++k)
        heights.push_back(realOf(info[i + 2 + std::size_t(k)]));
      i += std::size_t(listed);
    }
  }
  if (type != 2 || count < 2 || !std::isfinite(columns.width) || columns.width <= 0.0)
    return FlowColumns{};
  columns.count = std::size_t(std::min(count, kMostColumns));
  if (!std::isfinite(columns.gutter) || columns.gutter < 0.0)
    columns.gutter = 0.0;
  if (autoHeight)
    columns.heights.assign(columns.count, text.real(46));
  else
    columns.heights = heights;
  return columns;
}

std::vector<std::size_t> columnOfEachLine(const FlowColumns& columns, const std::vector<double>& heights,
                                          const std::vector<double>& leadings, const std::vector<std::size_t>& parts)
{
  const std::size_t lines = heights.size();
  std::vector<std::size_t> column(lines, 0);
  std::size_t current = 0;
  double above = 0.0; // the leadings of the column's lines so far
  for (std::size_t i = 0; i < lines; ++i) {
    // A column break of the text moves on as many columns as it has breaks; otherwise a
    // column takes the lines whose foot lies within its height, one at least. The last takes
    // the rest, as does a column of no height.
    const std::size_t breaks = i > 0 && i < parts.size() && parts[i] > parts[i - 1] ? parts[i] - parts[i - 1] : 0;
    if (breaks > 0) {
      current = std::min(current + breaks, columns.count - 1);
      above = 0.0;
    } else if (current + 1 < columns.count && current < columns.heights.size() && i > 0) {
      const double h = columns.heights[current];
      if (std::isfinite(h) && h > 0.0 && above + heights[i] > h + 1e-9) {
        ++current;
        above = 0.0;
      }
    }
    column[i] = current;
    above += i < leadings.size() ? leadings[i] : 0.0;
  }
  return column;
}

double staticColumnWidthOf(const DxfRecord& text)
{
  const std::vector<const DxfGroup*> info = columnInfo(text);
  long long type = 0;
  double width = 0.0;
  for (std::size_t i = 0; i + 1 < info.size(); i += 2) {
    const long long code = integerOf(info[i]);
    if (code == 75)
      type = integerOf(info[i + 1]);
    else if (code == 48)
      width = realOf(info[i + 1]);
    else if (code == 50)
      break; // the heights follow; a static text lists none
  }
  return type == 1 && std::isfinite(width) && width > 0.0 ? width : 0.0;
}

} // namespace dxfimport
