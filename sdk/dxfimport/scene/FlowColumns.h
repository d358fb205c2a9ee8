#pragma once

#include "document/DxfRecord.h"

#include <cstddef>
#include <vector>

namespace dxfimport {

// A multiline text of AutoCAD 2007 to 2013 in dynamic columns keeps its whole text in its first
// MTEXT; the MTEXTs of its further columns are empty. Its lines flow from one column into the
// next at the column's height: the defined height (46) for each, or each column's own. The
// first names them in its extended data ("ACAD", ACAD_MTEXT_COLUMN_INFO_BEGIN: 75 the type,
// 2 dynamic; 79 auto height; 76 the count; 48 the width; 49 the gutter; 50 the heights).
struct FlowColumns
{
  std::size_t count = 1;
  double width = 0.0;
  double gutter = 0.0;
  std::vector<double> heights; // of each column; the last takes every line left
};

// The columns the text flows its lines into: a count of 1 for a text of one column, or of
// static columns (each of those is a text of its own).
FlowColumns flowColumnsOf(const DxfRecord& text);

// The column of each of `lines` lines, the first `height` tall, each next `spacing` lower.
std::vector<std::size_t> columnOfEachLine(const FlowColumns& columns, std::size_t lines, double height, double spacing);

} // namespace dxfimport
