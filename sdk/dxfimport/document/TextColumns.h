#pragma once

#include "document/DxfRecord.h"

#include <vector>

namespace dxfimport {

// Before AutoCAD 2018 a multiline text set in columns is written as one MTEXT per column:
// the first names the others in its extended data ("ACAD", ACAD_MTEXT_COLUMNS_BEGIN, one
// 1005 handle per further column), and they are parts of it, not texts of their own. Each
// such MTEXT among the entities moves into its first column's children, in the order the
// first names them; a handle that names no MTEXT of the same list is passed over.
void linkTextColumns(std::vector<DxfRecord>& entities);

} // namespace dxfimport
