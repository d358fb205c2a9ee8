#pragma once

#include "document/DxfRecord.h"

#include <cstddef>
#include <vector>

namespace dxfimport {

// A multiline text in dynamic columns keeps its whole text in its first MTEXT (the MTEXTs of
// further columns that AutoCAD 2007 to 2013 write are empty). Its lines flow from one column
// into the next at the column's height: the defined height for each, or each column's own.
// AutoCAD 2007 to 2013 name the columns in the extended data ("ACAD",
// ACAD_MTEXT_COLUMN_INFO_BEGIN: 75 the type, 2 dynamic; 79 auto height; 76 the count; 48 the
// width; 49 the gutter; 50 the heights); AutoCAD 2018 in the MTEXT's embedded object (after
// its 101: 71 the type, 72 the count, 44 the width, 45 the gutter, 73 auto height, 41 the
// defined height, 42 the width of all columns, a 46 per column's height). A text of 2018 in
// static columns is one MTEXT too, its columns of the defined height; in columns of every
// kind a column break of the text (\N) ends its column early.
struct FlowColumns
{
  std::size_t count = 1;
  double width = 0.0;
  double gutter = 0.0;
  std::vector<double> heights; // of each column; the last takes every line left
};

// The columns the text lays its lines out in: a count of 1 for a text of one column, or of
// static columns written as a text each (before 2018).
FlowColumns flowColumnsOf(const DxfRecord& text);

// The column of each of the lines of these heights, each line's baseline the line's
// `leadings` below the one before and in the part of the text between column breaks that
// `parts` gives.
std::vector<std::size_t> columnOfEachLine(const FlowColumns& columns, const std::vector<double>& heights,
                                          const std::vector<double>& leadings,
                                          const std::vector<std::size_t>& parts = {});

// The width of each column of a text in static columns before AutoCAD 2018, one MTEXT per
// column: the first's column information gives it (75 = 1, 48), and every column wraps at it
// (the further columns' own reference width is that of all columns); 0 for any other text.
double staticColumnWidthOf(const DxfRecord& text);

} // namespace dxfimport
